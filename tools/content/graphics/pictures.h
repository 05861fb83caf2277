#pragma once

#include <string>

#include "tools/content/frame/job.h"
#include "tools/content/raster/bitmap.h"

namespace content {

/// Loose pictures: each <image> in content/pictures/FOLDER/*.xml becomes /data/graphics/FOLDER/NAME.png.
void PlanPictures(Plan& plan);

/// Draws an .svg file, or the first <image> of a layout file, at the given width.
Bitmap DrawPicture(Job& job, const std::string& source, int width);

}  // namespace content
