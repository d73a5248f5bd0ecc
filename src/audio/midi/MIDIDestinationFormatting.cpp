/*
 * Sorts MIDI destinations into kinds by marks found in their names, and builds picker titles and
 * the default choice on those kinds. The default choice classifies every destination, sorts by
 * rank and then by name in the interface language, and searches the sorted list kind by kind. The
 * order of the tests in kind() matters, since one name can carry the marks of several kinds.
 * Nothing is kept between calls.
 */
#include "audio/midi/MIDIDestinationFormatting.hpp"

#include "core/text/TrimmedText.hpp"

#include "core/localization/Localization.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace cadenzio::MIDIDestinationFormatting {
namespace {

// Linux has no IAC bus; its virtual cables are the sequencer's "Midi Through"
// ports (also seen as "Midi-Through" in JACK aliases) and snd-virmidi's cards.
constexpr std::string_view virtualCableMarks[] = {"midi through", "midi-through", "virmidi", "virtual raw midi"};
constexpr std::string_view hardwareMarks[] = {"out", "din", "interface", "usb"};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool containsAny(std::string_view text, std::span<const std::string_view> marks) {
    return std::any_of(marks.begin(), marks.end(), [&](std::string_view mark) { return contains(text, mark); });
}

// Changes only the bytes A to Z, so the bytes of multi-byte UTF-8 characters pass through
// untouched.
std::string asciiLowercased(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

void eraseAll(std::string& text, std::string_view part) {
    // The search resumes where the cut was made, so adjacent occurrences are all removed. The part
    // must not be empty, as an empty one is found again at the same place without end.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

/// Names compared in the interface language, without regard to letter case.
class CaseInsensitiveOrder {
public:
    CaseInsensitiveOrder() {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale(std::string(Loc::language().id()).c_str());
        collator_.reset(icu::Collator::createInstance(locale, status));
        // Without a usable collator the order falls back to comparing bytes, which does regard
        // case.
        if (U_FAILURE(status)) collator_.reset();
        // Secondary strength ignores differences of case but still tells accented letters from
        // plain ones.
        if (collator_) collator_->setStrength(icu::Collator::SECONDARY);
    }

    bool operator()(std::string_view a, std::string_view b) const {
        if (!collator_) return a < b;
        UErrorCode status = U_ZERO_ERROR;
        // Only a strict "less" counts, so names that differ just in case are equivalent, as the
        // sort requires of its comparison.
        return collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                                      icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())),
                                      status) == UCOL_LESS;
    }

private:
    std::unique_ptr<icu::Collator> collator_;
};

} // namespace

MIDIDestinationKind kind(std::string_view name) {
    const std::string lower = asciiLowercased(name);
    // Cables are tested first: "Virtual Raw MIDI Input" also holds "virtual" and "input" and would
    // otherwise count as an application's input.
    if (containsAny(lower, virtualCableMarks)) return MIDIDestinationKind::virtualCable;
    if (contains(lower, "virtual") && (contains(lower, " in") || lower.ends_with("in") || contains(lower, "input")))
        return MIDIDestinationKind::applicationInput;
    if (containsAny(lower, hardwareMarks)) return MIDIDestinationKind::hardwareOut;
    return MIDIDestinationKind::unknown;
}

int sortRank(MIDIDestinationKind kind) {
    switch (kind) {
    case MIDIDestinationKind::hardwareOut: return 0;
    case MIDIDestinationKind::virtualCable: return 1;
    case MIDIDestinationKind::unknown: return 2;
    case MIDIDestinationKind::applicationInput: return 3;
    }
    // Reached only by a value outside the enumerators, which ranks like unknown.
    return 2;
}

std::string pickerTitle(std::string_view systemName, MIDIDestinationKind kind) {
    switch (kind) {
    case MIDIDestinationKind::virtualCable: return L("Virtual cable · %@", systemName);
    case MIDIDestinationKind::applicationInput: {
        std::string stripped(systemName);
        eraseAll(stripped, "Virtual In");
        eraseAll(stripped, "virtual in");
        const std::string_view app = trimmedWhitespace(stripped);
        // "Synth Virtual In" is cut to "Synth " and trimmed to "Synth". A name that is nothing but
        // "Virtual In" leaves no text, so the full system name is shown instead.
        return L("To app · %@", app.empty() ? systemName : app);
    }
    case MIDIDestinationKind::hardwareOut:
    case MIDIDestinationKind::unknown: break;
    }
    return std::string(systemName);
}

std::optional<std::string> preferredDefaultUniqueID(std::span<const MIDIEndpointSummary> destinations) {
    if (destinations.empty()) return std::nullopt;
    struct Entry {
        const MIDIEndpointSummary* destination;
        MIDIDestinationKind kind;
    };
    std::vector<Entry> sorted;
    // The entries point into the caller's list, which has to stay in place until the chosen ID is
    // copied out.
    for (const auto& destination : destinations) sorted.push_back({&destination, kind(destination.name)});
    const CaseInsensitiveOrder order;
    // The stable sort keeps destinations with equivalent names in the order given, so the choice
    // between them is predictable.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Entry& a, const Entry& b) {
        const int rankA = sortRank(a.kind), rankB = sortRank(b.kind);
        if (rankA != rankB) return rankA < rankB;
        return order(a.destination->name, b.destination->name);
    });
    const auto first = [&](auto&& matches) -> const Entry* {
        const auto found = std::find_if(sorted.begin(), sorted.end(), matches);
        return found == sorted.end() ? nullptr : &*found;
    };
    // The preference differs from the sort rank: hardware sorts before cables, yet a cable is
    // chosen first. Given "USB Out B", "USB Out A" and "Midi Through", the last one wins; without
    // it "USB Out A" does, being first by name.
    const Entry* chosen = first([](const Entry& e) { return e.kind == MIDIDestinationKind::virtualCable; });
    if (!chosen) chosen = first([](const Entry& e) { return e.kind == MIDIDestinationKind::hardwareOut; });
    // Cables and hardware have been ruled out by now, so this finds only the unknown kind.
    if (!chosen) chosen = first([](const Entry& e) { return e.kind != MIDIDestinationKind::applicationInput; });
    // Only inputs of applications are left, and the early return for an empty list guarantees a
    // front element.
    if (!chosen) chosen = &sorted.front();
    return chosen->destination->uniqueID;
}

} // namespace cadenzio::MIDIDestinationFormatting
