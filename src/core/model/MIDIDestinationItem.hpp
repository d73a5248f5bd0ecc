// One MIDI destination as a chooser shows it: its unique identifier (what a track
// stores), its display name, the name the MIDI system gives it, and its kind.
// Fixed once made; identified by the unique identifier.
#pragma once

#include "core/json/JsonFwd.hpp"
#include "core/model/MIDIDestinationKind.hpp"

#include <string>

namespace cadenzio {

class MIDIDestinationItem {
public:
    MIDIDestinationItem(std::string uniqueID, std::string name, std::string systemName, MIDIDestinationKind kind);

    const std::string& uniqueID() const { return uniqueID_; }
    const std::string& name() const { return name_; }
    const std::string& systemName() const { return systemName_; }
    MIDIDestinationKind kind() const { return kind_; }
    /// The identity of the item: its unique identifier.
    const std::string& id() const { return uniqueID_; }

    /// All four fields; texts compare as canonically equivalent Unicode.
    bool operator==(const MIDIDestinationItem& other) const;

private:
    std::string uniqueID_;
    std::string name_;
    std::string systemName_;
    MIDIDestinationKind kind_;
};

template <>
struct JsonCodec<MIDIDestinationItem> {
    static JsonValue encode(const MIDIDestinationItem& item);
    static MIDIDestinationItem decode(const JsonReader& reader);
};

} // namespace cadenzio
