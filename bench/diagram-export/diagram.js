// The benchmark's diagram (generate-dia.py writes the same one for Dia): SHAPES boxes in a grid
// of COLUMNS columns, each with the text "Shape N", and a line from box 2N to box 2N+1.
// Arguments: SHAPES COLUMNS CELL_W CELL_H BOX_W BOX_H FONT_PT (lengths in points). The canvas
// is as large as the grid.
var shapeCount = Number(args[0]), columns = Number(args[1]), cellWidth = Number(args[2]), cellHeight = Number(args[3]);
var boxWidth = Number(args[4]), boxHeight = Number(args[5]), fontSize = Number(args[6]);
var canvas = document.canvases[0];
canvas.canvasSize = [columns * cellWidth, Math.ceil(shapeCount / columns) * cellHeight];
var shapes = [];
for (var i = 0; i < shapeCount; ++i)
    shapes.push(app.make("shape", {at: canvas, properties: {
        origin: [(i % columns) * cellWidth + (cellWidth - boxWidth) / 2,
                 Math.floor(i / columns) * cellHeight + (cellHeight - boxHeight) / 2],
        size: [boxWidth, boxHeight], text: [{text: "Shape " + i, size: fontSize}]}}));
for (var i = 0; 2 * i + 1 < shapeCount; ++i)
    shapes[2 * i].connect(shapes[2 * i + 1]);
[canvas.shapes.length, canvas.lines.length]
