// Fills the clicked object red.
const clicked = app.clickedGraphic;
if (clicked)
    clicked.fillColor = [1, 0, 0];
