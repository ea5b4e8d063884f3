// The long text of the spelling steps: one shape holding WORDS words in PARAGRAPHS paragraphs
// (every fortieth word misspelt) at FONT_PT points, in a box WIDTH by HEIGHT points filled with
// the pale yellow the probe finds it by. Arguments: WORDS PARAGRAPHS FONT_PT WIDTH HEIGHT.
var wordCount = Number(args[0]), paragraphCount = Number(args[1]), fontSize = Number(args[2]);
var width = Number(args[3]), height = Number(args[4]);
var words = ["the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog", "while", "every",
             "shape", "keeps", "its", "own", "text", "and", "lines", "run", "between", "them", "on",
             "canvas", "of", "many", "pages", "with", "notes", "written", "beside"];
var misspelt = ["teh", "qiuck", "borwn", "jmups", "ovre", "lazzy", "shpae", "txet"];
var paragraphs = [];
var perParagraph = Math.ceil(wordCount / paragraphCount);
for (var n = 0; n < wordCount; n += perParagraph) {
    var paragraph = [];
    for (var i = n; i < Math.min(wordCount, n + perParagraph); ++i)
        paragraph.push(i % 40 == 39 ? misspelt[(i / 40 | 0) % misspelt.length] : words[(i * 7 + (i / 30 | 0)) % words.length]);
    paragraphs.push(paragraph.join(" "));
}
var canvas = document.canvases[0];
canvas.canvasSize = [width + 40, height + 40];
var shape = app.make("shape", {at: canvas, properties: {origin: [20, 20], size: [width, height],
                                                        text: [{text: paragraphs.join("\n"), size: fontSize}]}});
shape.fillColor = "#fff2b3";
[canvas.shapes.length, paragraphs.length]
