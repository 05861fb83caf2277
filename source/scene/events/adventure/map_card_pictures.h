#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/worker_pool.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/events/adventure/map_select_parts.h"

// The pictures of the map select's cards, read on the background worker before the select opens, so that neither
// its opening frame nor a group's decodes one. Main thread only; the reading itself touches nothing but the files.

namespace PawletAdventure {

/// Every picture that the lists can put on a card or in a group's strip: the way out and back, each group's, and
/// each listed map's.
std::vector<std::string> ListMapCardPictureNames(const MapSelectLists& lists);

class MapCardPictures {
public:
    MapCardPictures() = default;
    MapCardPictures(const MapCardPictures&) = delete;
    MapCardPictures& operator=(const MapCardPictures&) = delete;
    /// Lets a reading that has not ended finish on its own.
    ~MapCardPictures();

    /// Starts reading the pictures; what was read before is forgotten.
    void Start(std::vector<std::string> names);
    /// The picture read ahead under the name, waiting for the reading if it has not ended; null if it was not asked
    /// for. A picture is kept for as long as this lives.
    qz2d::VemTexturePtr Find(const std::string& name);

private:
    using Pictures = std::map<std::string, qz2d::VemTexturePtr, std::less<>>;

    std::shared_ptr<Pictures> m_pictures;
    platform::BackgroundJob m_job;
};

}  // namespace PawletAdventure
