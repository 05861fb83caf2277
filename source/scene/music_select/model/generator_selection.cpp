/*
 * Keeps the picked charts in the order they were made and hands them out as generator parameters
 * or as marks for the list.
 */
#include "scene/music_select/model/generator_selection.h"

#include <algorithm>

namespace MusicSelect {

bool GeneratorSelection::Contains(int musicId) const {
    return std::ranges::any_of(m_param.musics,
                               [musicId](const GenerateParam::Music& pick) { return pick.musicId == musicId; });
}

bool GeneratorSelection::RemoveLast() {
    if (m_param.musics.empty())
        return false;
    m_param.musics.pop_back();
    return true;
}

bool GeneratorSelection::RemoveMusic(int musicId) {
    return std::erase_if(m_param.musics,
                         [musicId](const GenerateParam::Music& pick) { return pick.musicId == musicId; }) != 0;
}

// With three picks held, the third gives way: resize keeps the first two and the new chart follows
// them. No check is made here for a music that is already picked.
void GeneratorSelection::Pick(int musicId, int difficulty) {
    if (m_param.musics.size() >= kNeededPicks)
        m_param.musics.resize(kNeededPicks - 1);
    m_param.musics.push_back({musicId, difficulty});
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> GeneratorSelection::GetMarks() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> marks;
    for (const GenerateParam::Music& pick : m_param.musics)
        marks.emplace_back(static_cast<std::uint32_t>(pick.musicId), static_cast<std::uint32_t>(pick.grade));
    return marks;
}

}  // namespace MusicSelect
