/*
 * Gathers a caption's texts in display order and joins that same list for the tooltip, so the two
 * cannot differ.
 */
#include "ui/timeline/WaveformMediaCaption.hpp"

namespace cadenzio::WaveformMediaCaption {

std::vector<std::string> texts(const TrackImportedMediaCaption& caption) {
    std::vector<std::string> texts{caption.fileName};
    if (caption.midiTypesLabel) texts.push_back(*caption.midiTypesLabel);
    if (std::optional<std::string> rate = caption.sampleRateLabel())
        texts.push_back(std::move(*rate));
    else if (caption.detailLabel)
        texts.push_back(*caption.detailLabel);
    return texts;
}

std::string help(const TrackImportedMediaCaption& caption) {
    const std::vector<std::string> parts = texts(caption);
    // The list starts with the file name, even an empty one, so front() has an element to return.
    std::string joined = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) joined += " \u00B7 " + parts[i];
    return joined;
}

} // namespace cadenzio::WaveformMediaCaption
