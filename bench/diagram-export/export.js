// Exports the document's canvas to args[0] in the format args[1] ("public.svg-image", "public.png").
document.export(args[0], args[1])
