set(packages libavcodec libavformat libavutil libswscale)
