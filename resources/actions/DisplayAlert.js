// Shows an alert when the object is clicked with the Action tool.
app.displayAlert("Hello!", "This object was clicked with the Action tool.");
