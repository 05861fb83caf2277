set(packages sdl2 epoxy)
