not a model file
