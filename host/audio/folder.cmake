set(packages sdl2 libpulse libavcodec libavformat libavutil libswresample rubberband)
