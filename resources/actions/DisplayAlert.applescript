display alert "Hello" message "This object was clicked with the Action tool."
