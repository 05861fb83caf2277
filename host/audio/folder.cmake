set(packages sdl2 libavcodec libavformat libavutil libswresample rubberband)
