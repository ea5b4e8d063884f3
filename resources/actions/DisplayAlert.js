// What a script action throws is shown to the person in an alert.
throw new Error("Hello: this object was clicked with the Action tool.");
