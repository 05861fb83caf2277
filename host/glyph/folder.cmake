set(packages freetype2)
