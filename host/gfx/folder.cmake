set(packages epoxy libpng libjpeg)
