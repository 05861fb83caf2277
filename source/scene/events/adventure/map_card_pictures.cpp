/*
 * Lists the names of the map cards' pictures, loads them on a background worker and hands them out
 * by name, waiting for the worker when needed.
 */
#include "scene/events/adventure/map_card_pictures.h"

#include <utility>

#include "assets/pictures/loose_pictures.h"

namespace PawletAdventure {

std::vector<std::string> ListMapCardPictureNames(const MapSelectLists& lists) {
    std::vector<std::string> names{GetEntryPictureName({kNoMap, MapSelectEntryKind::Exit}),
                                   GetEntryPictureName({kNoMap, MapSelectEntryKind::Back})};
    for (const int group : lists.groupIds)
        names.push_back(GetEntryPictureName({group, MapSelectEntryKind::Group}));
    for (const int map : lists.activeMapIds)
        names.push_back(GetEntryPictureName({map, MapSelectEntryKind::Map}));
    for (const int map : lists.selectableMapIds)
        names.push_back(GetEntryPictureName({map, MapSelectEntryKind::Map}));
    return names;
}

MapCardPictures::~MapCardPictures() = default;

void MapCardPictures::Start(std::vector<std::string> names) {
    auto pictures = std::make_shared<Pictures>();
    // Every name is entered before the job is posted, and the worker only fills in the values, so
    // Find may search the keys while it runs. The job shares ownership of the map, which therefore
    // outlives a new Start or this object.
    for (std::string& name : names)
        pictures->try_emplace(std::move(name));
    m_pictures = pictures;
    m_job = GetBackgroundWorkerPool().Post([pictures] {
        for (auto& [name, texture] : *pictures)
            texture = LoadPawAdvMapTexture(name);
    });
}

qz2d::VemTexturePtr MapCardPictures::Find(const std::string& name) {
    if (!m_pictures)
        return nullptr;
    const auto found = m_pictures->find(name);
    if (found == m_pictures->end())
        return nullptr;
    // The values may be read only after the worker has ended; dropping the job spares later calls
    // the wait.
    if (m_job) {
        m_job->Wait();
        m_job.reset();
    }
    return found->second;
}

}  // namespace PawletAdventure
