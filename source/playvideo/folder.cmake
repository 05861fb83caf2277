set(uses platform qz2d qzio)
