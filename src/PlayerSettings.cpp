// placeholder until the class is written
