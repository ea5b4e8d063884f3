// Exports the document's canvas to args[0] in the format args[1] ("public.svg-image", "public.png");
// with args[2], all its objects at that scale (0.71 for 71%).
if (args.length > 2)
    document.export(args[0], args[1], {area: "all objects", scale: Number(args[2])});
else
    document.export(args[0], args[1]);
