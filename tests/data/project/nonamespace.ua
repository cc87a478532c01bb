This is no model file.
