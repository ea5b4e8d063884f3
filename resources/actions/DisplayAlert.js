// Greets the person in the text of the clicked object.
const clicked = app.clickedGraphic;
if (clicked)
    clicked.text = "Hello: this object was clicked with the Action tool.";
