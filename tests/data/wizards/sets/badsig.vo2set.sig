not a signature of this file
