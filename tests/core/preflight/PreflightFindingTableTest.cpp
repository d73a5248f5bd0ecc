// Every finding of the pre-show check, one row each: the fault that causes it,
// its severity, its action and its title and detail in English and in Czech.
#include "PreflightShowFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace cadenzio {
namespace {

using namespace testing;
using Action = PreflightAction;
using Severity = PreflightSeverity;

struct Texts {
    // Compared in full, so the quotation marks, dashes and numbers in it have to match to the
    // character.
    std::string title;
    // None means that the finding has no second line. This is not the same as an empty text, and a
    // finding with an empty detail would fail the row.
    std::optional<std::string> detail;
};

// A row is independent of the others: it gets its own clean show, changes it and names the one
// finding to look at. To cover a new finding, add a row with both languages; the test itself stays
// as it is.
struct FindingCase {
    // Becomes the last part of the test's name. GoogleTest therefore needs it to be unique among
    // the rows and made of letters, digits or underscores, without spaces.
    std::string name;
    // Changes the clean show until the finding appears. Where it does nothing, the clean show
    // already yields the finding, as with "files-ok" or "awake-ok".
    std::function<void(PreflightShow&)> spoil;
    // For a finding about one song, track or group this ends with that object's id. For a shared
    // output it ends with the output's number, counted from zero.
    std::string id;
    Severity severity;
    // None is an expectation too: the row fails if the finding offers a button nobody asked for.
    std::optional<PreflightAction> action;
    Texts english;
    Texts czech;
};

/// The case's name where test output shows the parameter.
void PrintTo(const FindingCase& findingCase, std::ostream* out) { *out << findingCase.name; }

// The frame rate decides what follows. At 30 fps the video plays evenly on 60 Hz (60 / 30 = 2),
// and the missing conversion is reported. At 25 fps it does not (2.4), and since 50 Hz is offered
// the advice is to switch. The connected monitor gives "video-ok" in both cases.
void addVideo(PreflightShow& show, double fps) {
    show.addTrack(14, "Film", TrackKind::video, "film.mov");
    // A row that needs another state of the monitor has to set it after this call, or it would be
    // overwritten here.
    show.environment.videoMonitor = PreflightVideoMonitor::Connected{"Projector"};
    show.environment.videoOutputRefreshHz = 60;
    // The 50 is what makes switching possible for 25 fps. Without it that video would get the
    // advice to convert instead.
    show.environment.videoMonitorRefreshOptions = {50, 60};
    show.environment.videoFrameRates[fixedID(14)] = fps;
}

// The track has a file, so it counts as one that sends something. What the check says then depends
// on the destination: none gives "midi-none-", one that is not connected gives "midi-missing-",
// and one that the environment also lists gives "midi-ok". Connecting it is left to the caller.
void addMIDI(PreflightShow& show, std::optional<std::string> destination) {
    show.addTrack(13, "Lights", TrackKind::midi, "lights.mid").midiDestinationID = std::move(destination);
}

// The peak and the memory are fractions of 1, so 0.7 is shown as 70 %. The rows keep the figures
// they do not test low, for example 0.1 for the memory, which is below its limit of 0.6.
void setPerformance(PreflightShow& show, double peak, std::int64_t dropouts, double memory) {
    // The last figure is the buffer size. It turns up in the text about the audio load as "now
    // 256", so a change here needs a change in that row, in both languages.
    show.environment.performance = PreflightPerformance{peak, dropouts, memory, 256};
}

// The endings of the ids of findings about the song, the track and the group that the clean show
// starts with. Rows that add objects of their own build the ending from fixedID() with the same
// number they gave the object.
const std::string intro = introID.string();
const std::string mix = mixID.string();
const std::string band = bandID.string();

// A row may cause more findings than the one it names, because the test looks up a single id and
// passes over the rest. What must not appear is checked in the tests of the rules and in the one
// for the clean show below. The lambdas capture nothing and work on the show they are handed.
std::vector<FindingCase> findingCases() {
    // Several rows sit exactly on a limit: 0.7 for the audio load and 0.6 for the memory are the
    // first values that warn, while 0.694 is shown as 69 % and is fine. Where one id has two rows,
    // as "audio-ok" and "remote-info" do, the second shows how the text changes with the figures.
    return {
        {"ShowNotSaved",
         [](PreflightShow& s) { s.environment.isShowSaved = false; },
         "show-not-saved",
         Severity::problem,
         Action::SaveShow{},
         {"The show has not been saved yet",
          "The recordings cannot be checked before the show is saved. Save it first."},
         {"Show ještě nebyla uložena", "Nahrávky nelze zkontrolovat, dokud show není uložená. Nejdřív ji uložte."}},
        {"Unsaved",
         [](PreflightShow& s) { s.environment.hasUnsavedChanges = true; },
         "unsaved",
         Severity::warning,
         Action::SaveShow{},
         {"There are unsaved changes", "Changes made since the last save are not in the file on the disk."},
         {"Jsou tu neuložené změny", "Změny od posledního uložení nejsou v souboru na disku."}},
        {"FileMissing",
         [](PreflightShow& s) { s.fileStatus[mixID] = PreflightFileStatus::missing; },
         "files-" + intro,
         Severity::problem,
         Action::ShowSong{introID},
         {"Song “Intro”: 1 track(s) cannot be played", "Mix – the file is missing"},
         {"Skladba “Intro” – stopy, které nelze přehrát: 1", "Mix – soubor chybí"}},
        {"FileUnreadable",
         [](PreflightShow& s) { s.fileStatus[mixID] = PreflightFileStatus::unreadable; },
         "files-" + intro,
         Severity::problem,
         Action::ShowSong{introID},
         {"Song “Intro”: 1 track(s) cannot be played", "Mix – the file is damaged or cannot be read"},
         {"Skladba “Intro” – stopy, které nelze přehrát: 1", "Mix – soubor je poškozený nebo ho nelze přečíst"}},
        {"FilesRead",
         [](PreflightShow&) {},
         "files-ok",
         Severity::ok,
         std::nullopt,
         {"All recordings can be played", "1 files in 1 songs were read completely."},
         {"Všechny nahrávky lze přehrát", "Celé přečtené soubory: 1, skladby: 1."}},
        {"FileNotRead",
         [](PreflightShow& s) { s.fileStatus.clear(); },
         "files-unchecked",
         Severity::warning,
         std::nullopt,
         {"1 recording(s) were not read", "The check did not read them to the end, so it cannot tell whether they "
                                          "play. Run the check again."},
         {"Nepřečtené nahrávky: 1",
          "Kontrola je nedočetla do konce, a tak nepozná, zda se přehrají. Spusťte kontrolu znovu."}},
        {"SongWithoutTracks",
         [](PreflightShow& s) {
             // No tracks are added and it is not made a pause, which is what the finding needs: a
             // pause without tracks is not reported.
             Song empty;
             // An id other than that of Intro, because both the finding's id and its action have
             // to point to this song.
             empty.id = fixedID(2);
             empty.title = "Empty";
             // The song is put in no playlist and is reported all the same. The check for empty
             // songs goes through the document, not through what is going to be played.
             s.document.songs.push_back(empty);
         },
         "song-empty-" + fixedID(2).string(),
         Severity::warning,
         Action::ShowSong{fixedID(2)},
         {"Song “Empty” has no tracks", "It will be silent. Add tracks or delete the song."},
         {"Skladba “Empty” nemá žádné stopy", "Bude potichu. Přidejte stopy, nebo skladbu smažte."}},
        {"TrackWithoutRecording",
         [](PreflightShow& s) { s.addTrack(12, "Keys", TrackKind::audioMono, std::nullopt); },
         "song-empty-tracks-" + intro,
         Severity::warning,
         Action::ShowSong{introID},
         {"Song “Intro” has tracks without a recording", "Keys"},
         {"Skladba “Intro” má stopy bez nahrávky", "Keys"}},
        {"NoSoundCard",
         [](PreflightShow& s) { s.environment.audioDeviceName.reset(); },
         "audio-none",
         Severity::problem,
         Action::OpenAudioSettings{},
         {"No sound card is selected", "Choose it in Settings → Audio."},
         {"Není vybraná žádná zvuková karta", "Vyberte ji v Nastavení → Audio."}},
        {"SoundCardNotRunning",
         [](PreflightShow& s) { s.environment.audioDeviceRunning = false; },
         "audio-not-running",
         Severity::problem,
         Action::OpenAudioSettings{},
         {"The sound card is not connected",
          "“Card” is selected, but it does not run. Plug it in or choose another one."},
         {"Zvuková karta není připojená", "Karta “Card” je vybraná, ale neběží. Připojte ji nebo vyberte jinou."}},
        {"CardLacksOutputs",
         [](PreflightShow& s) { s.environment.audioDeviceChannelCount = 1; },
         "audio-channels-" + band,
         Severity::problem,
         Action::OpenPatchOutput{},
         {"Group “Band” plays on an output the card does not have",
          "It is set to output 1–2, but the card has only 1 outputs."},
         {"Skupina “Band” hraje na výstup, který karta nemá",
          "Je nastavená na výstup 1–2, ale počet výstupů karty je jen 1."}},
        {"SoundCardFine",
         [](PreflightShow&) {},
         "audio-ok",
         Severity::ok,
         std::nullopt,
         {"Sound card: Card", "8 outputs. Check by ear that every group plays on the right output."},
         {"Zvuková karta: Card", "Výstupy: 8. Poslechem ověřte, že každá skupina hraje na správném výstupu."}},
        {"SoundCardWithoutChannelCount",
         [](PreflightShow& s) { s.environment.audioDeviceChannelCount.reset(); },
         "audio-ok",
         Severity::ok,
         std::nullopt,
         {"Sound card: Card", std::nullopt},
         {"Zvuková karta: Card", std::nullopt}},
        {"TrackInNoGroup",
         [](PreflightShow& s) { s.mix().groupID.reset(); },
         "track-no-group-" + mix,
         Severity::warning,
         Action::ShowTrack{introID, mixID},
         {"Track “Mix” is in no group", "Song “Intro”. It plays straight to outputs 1–2, outside the groups."},
         {"Stopa “Mix” není v žádné skupině", "Skladba “Intro”. Hraje přímo na výstupy 1–2, mimo skupiny."}},
        {"GroupUnpatched",
         [](PreflightShow& s) {
             // A side of -1 is not connected. With both sides open nothing of the group can be
             // heard, so this is a problem and not a warning.
             s.band().outputChannels = std::vector<int>{-1, -1};
         },
         "group-unpatched-" + band,
         Severity::problem,
         Action::OpenPatchOutput{},
         {"Group “Band” is not connected to any output", "Its tracks are silent. Connect it in Patch Output."},
         {"Skupina “Band” není připojená k žádnému výstupu",
          "Její stopy jsou potichu. Připojte ji v okně Patch výstupů."}},
        {"GroupHalfPatched",
         [](PreflightShow& s) {
             // One side still plays, on the first output, so this is just a warning. It needs a
             // group with two sides, one of them connected.
             s.band().outputChannels = std::vector<int>{0, -1};
         },
         "group-half-" + band,
         Severity::warning,
         Action::OpenPatchOutput{},
         {"Group “Band” has one side not connected", "Only one of its two outputs is connected in Patch Output."},
         {"Skupina “Band” nemá připojenou jednu stranu",
          "Jen jeden z jejích dvou výstupů je připojený v okně Patch výstupů."}},
        {"OutputShared",
         [](PreflightShow& s) {
             // Starts as a copy of Band, which also brings the stereo layout that the two outputs
             // below need.
             TrackGroup keys = s.band();
             keys.id = fixedID(22);
             keys.name = "Keys";
             // Band plays on 0 and 1, so the two groups meet on 1 alone. The id of the finding
             // carries this number, and the text shows it as output 2. Output 2 of this list
             // belongs to Keys alone and gives no finding.
             keys.outputChannels = std::vector<int>{1, 2};
             s.document.groups.push_back(keys);
             // Puts a track into the new group. Without one Keys would count as unused, and its
             // outputs would not be compared with those of Band.
             s.addTrack(12, "Piano", TrackKind::audioStereo, "piano.wav", fixedID(22));
         },
         "output-shared-1",
         Severity::warning,
         Action::OpenPatchOutput{},
         {"Output 2 is used by several groups", "Band, Keys"},
         {"Výstup 2 používá více skupin", "Band, Keys"}},
        {"GroupMuted",
         [](PreflightShow& s) { s.band().mix.isMuted = true; },
         "group-muted-" + band,
         Severity::warning,
         Action::OpenPatchOutput{},
         {"Group “Band” is muted", std::nullopt},
         {"Skupina “Band” je ztlumená", std::nullopt}},
        {"TrackMuted",
         [](PreflightShow& s) { s.mix().mix.isMuted = true; },
         "tracks-muted-" + intro,
         Severity::warning,
         Action::ShowSong{introID},
         {"Song “Intro” has muted tracks", "Mix"},
         {"Skladba “Intro” má ztlumené stopy", "Mix"}},
        {"ClickOff",
         [](PreflightShow& s) {
             // Gives the show a click for the switch below to silence. It has no recording, which
             // is allowed for a click and causes no finding about missing recordings.
             s.addTrack(15, "Click", TrackKind::click, std::nullopt);
             // This switch belongs to the whole show, not to the track, so the finding has no id
             // at its end and names no song.
             s.environment.clickEnabled = false;
         },
         "click-off",
         Severity::warning,
         std::nullopt,
         {"The click is switched off for the whole show", "Turn it on with the Click button in the transport."},
         {"Klik je vypnutý pro celou show", "Zapnete ho tlačítkem Klik v transportu."}},
        {"MIDINoOutput",
         [](PreflightShow& s) { addMIDI(s, std::nullopt); },
         "midi-none-" + fixedID(13).string(),
         Severity::warning,
         Action::ShowTrack{introID, fixedID(13)},
         {"MIDI track “Lights” has no output chosen", "Song “Intro”. The MIDI messages will not be sent anywhere."},
         {"MIDI stopa “Lights” nemá zvolený výstup", "Skladba “Intro”. MIDI zprávy se nikam neodešlou."}},
        {"MIDIOutputMissing",
         [](PreflightShow& s) { addMIDI(s, "1234"); },
         "midi-missing-" + fixedID(13).string(),
         Severity::problem,
         Action::ShowTrack{introID, fixedID(13)},
         {"MIDI output of track “Lights” is not connected",
          "Song “Intro”. Plug in the MIDI interface or choose another output."},
         {"MIDI výstup stopy “Lights” není připojený",
          "Skladba “Intro”. Připojte MIDI rozhraní nebo vyberte jiný výstup."}},
        {"MIDIConnected",
         [](PreflightShow& s) {
             // Alone this would be the row above, with an output that is missing.
             addMIDI(s, "1234");
             // Lists the same id as connected, character by character, which turns the problem
             // into an ok finding.
             s.environment.midiDestinationIDs = {"1234"};
         },
         "midi-ok",
         Severity::ok,
         std::nullopt,
         {"MIDI: 1 track(s) have their output connected", std::nullopt},
         {"MIDI – stopy s připojeným výstupem: 1", std::nullopt}},
        {"VideoMonitorOff",
         [](PreflightShow& s) {
             // Comes first because it also connects a monitor. 30 fps is a rate that plays evenly
             // on 60 Hz.
             addVideo(s, 30);
             // Off means that no monitor was chosen. The picture still plays in the app's preview,
             // so this is a warning.
             s.environment.videoMonitor = PreflightVideoMonitor::Off{};
         },
         "video-off",
         Severity::warning,
         Action::OpenVideoSettings{},
         {"No monitor is chosen for the video", "The picture will play only in the small preview in the app."},
         {"Pro video není zvolený žádný monitor", "Obraz se bude přehrávat jen v malém náhledu v aplikaci."}},
        {"VideoMonitorMissing",
         [](PreflightShow& s) {
             // The video is needed: in a show without one, a missing monitor is not mentioned at
             // all.
             addVideo(s, 30);
             // Missing means that a monitor was chosen and is not there. The user counts on it, so
             // this weighs more than Off and is a problem.
             s.environment.videoMonitor = PreflightVideoMonitor::Missing{};
         },
         "video-missing",
         Severity::problem,
         Action::OpenVideoSettings{},
         {"The monitor for the video is not connected",
          "Connect the projector or screen, or choose another one in Settings → Video."},
         {"Monitor pro video není připojený",
          "Připojte projektor nebo obrazovku, nebo vyberte jiné zařízení v Nastavení → Video."}},
        {"VideoMonitorConnected",
         [](PreflightShow& s) { addVideo(s, 30); },
         "video-ok",
         Severity::ok,
         std::nullopt,
         {"Video goes to Projector", std::nullopt},
         {"Video jde na Projector", std::nullopt}},
        {"VideoUneven",
         [](PreflightShow& s) { addVideo(s, 25); },
         "video-fps-" + fixedID(14).string(),
         Severity::warning,
         Action::SwitchVideoMonitor{50},
         {"“Intro” (25 fps) will not play evenly at 60 Hz",
          "The monitor can run at 50 Hz, where all videos play evenly."},
         {"“Intro” (25 fps) se při 60 Hz nebude přehrávat plynule",
          "Monitor může běžet na 50 Hz, kde se všechna videa přehrávají plynule."}},
        {"VideoUnconverted",
         [](PreflightShow& s) { addVideo(s, 30); },
         "video-unconverted-" + fixedID(14).string(),
         Severity::warning,
         Action::ConvertVideos{VideoOutputRateFamily::hz60},
         {"“Intro” is not converted for smooth playback", "A converted copy decodes evenly and jumps instantly."},
         {"Video skladby “Intro” není převedené pro plynulé přehrávání",
          "Převedená kopie se dekóduje rovnoměrně a skáče okamžitě."}},
        {"CountdownMonitorMissing",
         [](PreflightShow& s) { s.environment.countdownMonitor = PreflightVideoMonitor::Missing{}; },
         "countdown-missing",
         Severity::warning,
         Action::OpenVideoSettings{},
         {"The monitor for the countdown is not connected",
          "Connect the stage screen, or choose another one in Settings → Video."},
         {"Monitor pro odpočet není připojený",
          "Připojte obrazovku na pódiu, nebo vyberte jinou v Nastavení → Video."}},
        {"CountdownMonitorConnected",
         [](PreflightShow& s) { s.environment.countdownMonitor = PreflightVideoMonitor::Connected{"Stage"}; },
         "countdown-ok",
         Severity::ok,
         std::nullopt,
         {"Countdown and texts go to Stage", std::nullopt},
         {"Odpočet a texty jdou na Stage", std::nullopt}},
        {"MonitorShared",
         [](PreflightShow& s) {
             // Has to be chosen, or the flag in the next line would have no effect. As the monitor
             // is connected, "countdown-ok" appears as well and is passed over by the test.
             s.environment.countdownMonitor = PreflightVideoMonitor::Connected{"Stage"};
             // The check goes by this flag; the names of the monitors are not what makes them the
             // same one.
             s.environment.outputsShareMonitor = true;
         },
         "outputs-same-monitor",
         Severity::problem,
         Action::OpenVideoSettings{},
         {"The video and the countdown share one monitor",
          "One covers the other. Choose a different monitor for one of them."},
         {"Video a odpočet sdílejí jeden monitor", "Jedno zakrývá druhé. Pro jedno z nich vyberte jiný monitor."}},
        {"PlaylistEmpty",
         [](PreflightShow& s) { s.document.playlists.front().items.clear(); },
         "playlist-empty",
         Severity::warning,
         std::nullopt,
         {"The playlist has no songs", "Add songs to the playlist you want to play."},
         {"Playlist nemá žádné skladby", "Přidejte skladby do playlistu, který chcete hrát."}},
        {"PlaylistFine",
         [](PreflightShow&) {},
         "playlist-ok",
         Severity::ok,
         std::nullopt,
         {"Playlist “Set”: 1 songs", "Total time 4:05."},
         {"Playlist “Set” – skladby: 1", "Celkový čas 4:05."}},
        {"PlaylistLoops",
         [](PreflightShow& s) {
             // Has no effect by itself: a playlist that loops but does not advance automatically
             // gives no such finding.
             s.document.playlists.front().loops = true;
             // The second half of the condition. Looping is a choice and not a fault, so the
             // finding has the severity ok and just reminds the user how to stop it.
             s.document.playlists.front().advanceMode = PlaylistAdvanceMode::automatic;
         },
         "playlist-loop",
         Severity::ok,
         std::nullopt,
         {"The playlist plays in a loop", "After the last song it starts again. Stop it with Stop."},
         {"Playlist se přehrává ve smyčce", "Po poslední skladbě začne znovu. Zastavíte ho tlačítkem Stop."}},
        {"PlaylistSkips",
         [](PreflightShow& s) { s.document.playlists.front().items.front().isSkipped = true; },
         "playlist-skipped",
         Severity::warning,
         std::nullopt,
         {"1 song(s) are skipped in the playlist",
          "They are not played and do not count in the times. Put them back with the eye icon."},
         {"Vynechané skladby v playlistu: 1", "Nepřehrávají se a nezapočítávají se do časů. Vrátíte je ikonou oka."}},
        {"KeepsAwake",
         [](PreflightShow&) {},
         "awake-ok",
         Severity::ok,
         std::nullopt,
         {"The computer will not fall asleep during the show", std::nullopt},
         {"Počítač během show neusne", std::nullopt}},
        {"MaySleep",
         [](PreflightShow& s) { s.environment.keepAwake = false; },
         "awake-off",
         Severity::warning,
         Action::OpenGeneralSettings{},
         {"The computer may fall asleep", "Turn on “Keep the computer awake” in Settings → General."},
         {"Počítač může usnout", "Zapněte “Nenechat počítač usnout” v Nastavení → Obecné."}},
        {"NoRemote",
         [](PreflightShow&) {},
         "remote-info",
         Severity::ok,
         std::nullopt,
         {"No remote device is connected", std::nullopt},
         {"Není připojené žádné vzdálené zařízení", std::nullopt}},
        {"Remotes",
         [](PreflightShow& s) { s.environment.remoteClientCount = 3; },
         "remote-info",
         Severity::ok,
         std::nullopt,
         {"3 remote device(s) connected", std::nullopt},
         {"Připojená vzdálená zařízení: 3", std::nullopt}},
        {"RateUsual",
         [](PreflightShow& s) { s.environment.audioDeviceSampleRate = 48000; },
         "rate-ok",
         Severity::ok,
         std::nullopt,
         {"The sound card runs at 48 kHz", std::nullopt},
         {"Zvuková karta běží na 48 kHz", std::nullopt}},
        {"RateUnusual",
         [](PreflightShow& s) { s.environment.audioDeviceSampleRate = 96000; },
         "rate-unusual",
         Severity::warning,
         Action::OpenAudioSettings{},
         {"The sound card runs at 96 kHz",
          "Desks (X32, WING) and Dante usually run at 48 kHz. Set the card to 48 kHz in the system's sound settings "
          "or on the desk – a higher rate only uses more memory and processor."},
         {"Zvuková karta běží na 96 kHz",
          "Pulty (X32, WING) a Dante obvykle běží na 48 kHz. Nastavte kartu na 48 kHz v nastavení zvuku systému nebo "
          "na pultu – vyšší frekvence jen spotřebuje víc paměti a výkonu procesoru."}},
        {"RateChanged",
         [](PreflightShow& s) {
             // The present rate must be known, or the change would not be reported. 48 kHz is a
             // usual rate, so "rate-ok" appears beside the warning and no "rate-unusual" is mixed
             // in.
             s.environment.audioDeviceSampleRate = 48000;
             // The earlier rate, written as 44.1 in the texts. The Czech text keeps the decimal
             // point too.
             s.environment.audioSampleRateChangedFrom = 44100;
         },
         "rate-changed",
         Severity::warning,
         std::nullopt,
         {"The sound card changed its sample rate from 44.1 to 48 kHz",
          "Usually the desk or another app changed the clock. The app followed it and reloaded the song – check the "
          "clock settings on the desk and the card."},
         {"Zvuková karta změnila vzorkovací frekvenci z 44.1 na 48 kHz",
          "Hodiny obvykle změnil pult nebo jiná aplikace. Aplikace se přizpůsobila a skladbu znovu načetla – "
          "zkontrolujte nastavení hodin na pultu a na kartě."}},
        {"AudioLoadHigh",
         [](PreflightShow& s) { setPerformance(s, 0.7, 0, 0.1); },
         "perf-audio-high",
         Severity::warning,
         Action::OpenAudioSettings{},
         {"The audio load reached 70 %", "Little reserve left – sound may drop out. Raise the buffer size (now 256) "
                                         "in Settings → Audio, or close other apps."},
         {"Zátěž audia dosáhla 70 %", "Zbývá malá rezerva – zvuk může vypadávat. Zvyšte velikost bufferu (teď 256) "
                                      "v Nastavení → Audio, nebo zavřete jiné aplikace."}},
        {"AudioLoadFine",
         [](PreflightShow& s) { setPerformance(s, 0.694, 0, 0.1); },
         "perf-audio-ok",
         Severity::ok,
         std::nullopt,
         {"Audio load is fine (peak 69 %)", std::nullopt},
         {"Zátěž audia je v pořádku (špička 69 %)", std::nullopt}},
        {"Dropouts",
         [](PreflightShow& s) { setPerformance(s, 0.2, 2, 0.1); },
         "perf-dropouts",
         Severity::warning,
         Action::OpenAudioSettings{},
         {"2 audio dropout(s) since the last reset",
          "The sound card did not get the sound in time. Raise the buffer size in Settings → Audio. Reset the "
          "counter by clicking the load display next to the output meters."},
         {"Výpadky zvuku od posledního vynulování: 2",
          "Zvuková karta nedostala zvuk včas. Zvyšte velikost bufferu v Nastavení → Audio. Počítadlo vynulujete "
          "kliknutím na ukazatel zátěže vedle měřičů výstupů."}},
        {"MemoryHigh",
         [](PreflightShow& s) { setPerformance(s, 0.2, 0, 0.6); },
         "perf-memory",
         Severity::warning,
         std::nullopt,
         {"The app uses 60 % of the computer's memory",
          "Long songs with many tracks fill the memory. Close other apps, or split very long songs."},
         {"Aplikace používá 60 % paměti počítače",
          "Dlouhé skladby s mnoha stopami zaplňují paměť. Zavřete jiné aplikace, nebo velmi dlouhé skladby "
          "rozdělte."}},
    };
}

// Holds no state of its own. It exists so that GoogleTest can run the test below once for each
// row, with a new object each time.
class PreflightFindingTable : public ::testing::TestWithParam<FindingCase> {};

// Compares one finding of one row in each language of the app. Title and detail are finished texts
// by the time findings() returns them, so the findings have to be made anew for each language and
// cannot be translated afterwards.
TEST_P(PreflightFindingTable, HasItsSeverityActionAndTexts) {
    const FindingCase& c = GetParam();
    PreflightShow show = cleanShow();
    // Runs once, before the loop over the languages. Both languages thus describe the very same
    // show, and a row that adds a track does not add it twice.
    c.spoil(show);
    for (const AppLanguage language : AppLanguage::allCases()) {
        // Must be in place before findings() is called, because the texts are made in the language
        // that is set at that moment. It is a named object so that it lives to the end of this
        // pass.
        InterfaceLanguage scope(language);
        // Any language other than Czech is compared with the English texts. If the app gains
        // another language, this choice and the table need a third set of texts.
        const Texts& texts = language == AppLanguage::czech ? c.czech : c.english;
        const std::vector<PreflightFinding> findings = show.findings();
        // Takes the one finding by its id, wherever it stands in the list; the order of the
        // findings is tested elsewhere.
        const PreflightFinding* finding = PreflightShow::find(findings, c.id);
        // Ends the test for this row at once, since the lines below read the finding. The
        // remaining language is then not checked; the message says in which one it was missing.
        ASSERT_NE(finding, nullptr) << c.id << " in " << language.rawValue();
        // Compares the whole finding at once: id, severity, title, detail and action. The texts
        // found are printed on failure, because a bare "not equal" would not show which of the
        // parts differs; "(none)" marks a detail that is not there.
        EXPECT_EQ(*finding, (PreflightFinding{c.id, c.severity, texts.title, texts.detail, c.action}))
            << language.rawValue() << "\n"
            << finding->title << "\n"
            << finding->detail.value_or("(none)");
    }
}

// Makes one test out of each row and names it after the row, so that a failure reads as "Unsaved"
// and not as a number, and a single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(EveryFinding, PreflightFindingTable, ::testing::ValuesIn(findingCases()),
                         [](const auto& info) { return info.param.name; });

// The ground the table stands on. The unspoiled show yields these five findings and no others, so
// a warning or problem in a row comes from what that row changed. If the clean show gained a
// fault, rows could pass without their own change having any effect.
TEST(PreflightChecker, CleanShowIsAllClear) {
    const PreflightShow show = cleanShow();
    // All five are ok, so the sorting leaves them in the order of the checks. There is none about
    // video, countdown, MIDI, sample rate or performance: these stay silent until a row adds what
    // they are about.
    EXPECT_EQ(show.ids(), (std::vector<std::string>{"files-ok", "audio-ok", "playlist-ok", "awake-ok", "remote-info"}));
}

} // namespace
} // namespace cadenzio
