/*
 * Builds, compares and codes a destination item; decoding goes through the public constructor, the
 * one place where the fields are set.
 */
#include "core/model/MIDIDestinationItem.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/text/UnicodeText.hpp"

namespace cadenzio {

MIDIDestinationItem::MIDIDestinationItem(std::string uniqueID, std::string name, std::string systemName,
                                         MIDIDestinationKind kind)
    : uniqueID_(std::move(uniqueID)), name_(std::move(name)), systemName_(std::move(systemName)), kind_(kind) {}

// An accented letter may be one code point or a base letter with a combining mark, and both forms
// are equal here. Equal items can therefore differ in the bytes of their identifiers.
bool MIDIDestinationItem::operator==(const MIDIDestinationItem& other) const {
    return canonicallyEqual(uniqueID_, other.uniqueID_) && canonicallyEqual(name_, other.name_) &&
           canonicallyEqual(systemName_, other.systemName_) && kind_ == other.kind_;
}

JsonValue JsonCodec<MIDIDestinationItem>::encode(const MIDIDestinationItem& item) {
    return JsonObjectWriter()
        .put("uniqueID", item.uniqueID())
        .put("name", item.name())
        .put("systemName", item.systemName())
        .put("kind", item.kind())
        .take();
}

MIDIDestinationItem JsonCodec<MIDIDestinationItem>::decode(const JsonReader& reader) {
    // Separate statements fix the order in which the texts are read; C++ leaves the order of
    // evaluating call arguments open.
    auto uniqueID = reader.required<std::string>("uniqueID");
    auto name = reader.required<std::string>("name");
    auto systemName = reader.required<std::string>("systemName");
    return MIDIDestinationItem(std::move(uniqueID), std::move(name), std::move(systemName),
                               reader.required<MIDIDestinationKind>("kind"));
}

} // namespace cadenzio
