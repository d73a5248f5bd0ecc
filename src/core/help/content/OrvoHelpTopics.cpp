// The help of Cadenzio Orvo on the computer: twelve topics in display order, every
// text in English and Czech. Texts carry the help mark-up: "**" around bold words,
// a symbol name in braces for an inline symbol, back-ticks around code. Titles,
// symbol labels and keys carry none. Keys are written in their Linux form.
#include "core/help/HelpCatalog.hpp"

namespace cadenzio {
namespace {

// Builds the built-in manual as constant data: each topic function keeps one HelpTopic in a
// function-local static and returns a reference to it. On its first run orvoTopics calls these
// functions, copies their topics into one vector in reading order, and from then on returns that
// same vector. Eleven topic functions are visible only here and reach a reader through that list,
// while the crossfade topic can also be fetched on its own. The objects are const, so callers
// share them without changing them. Topics refer to one another by title and repeat some facts,
// such as the S key, so an edit in one often needs its twin in another.
const HelpTopic& orvoQuickStart() {
    // The static is built on the first call and lives until the program ends, so the returned
    // reference stays valid; the language also guarantees a single construction when two threads
    // arrive together. Designated fields must keep the order in which the struct declares them,
    // from id to blocks, or the code does not compile. In each text pair English comes first and
    // Czech second. Adjacent literals are joined with nothing between them, so a piece that ends
    // between words needs its own trailing space, and losing the comma between the two languages
    // would fuse them into one string.
    static const HelpTopic topic{
        .id = "orvo-quick-start",
        .symbol = "bolt.fill",
        .title = {"Quick start", "Rychlý start"},
        .summary = {"From an empty playlist to music in the PA in a minute.",
                    "Od prázdného playlistu k hudbě v PA za minutu."},
        .keywords = {"begin first start import drag drop files formats wav aiff flac mp3 m4a aac sample rate",
                     "začátek první start import přetažení soubory formáty wav aiff flac mp3 m4a aac vzorkovací "
                     "frekvence"},
        .blocks =
            {
                HelpBlock::paragraph({"Cadenzio Orvo plays music between sets, at the intro and for the walk-on: one "
                                      "playlist, a stereo output, every song evened out in loudness.",
                                      "Cadenzio Orvo pouští hudbu mezi sety, na úvod a k nástupu kapely: jeden "
                                      "playlist, stereo výstup a všechny skladby vyrovnané na stejnou hlasitost."}),
                HelpBlock::steps({
                    {"**Drag music files** (WAV, AIFF, MP3, M4A…) into the window – or use {music.note.list} **Add "
                     "songs**. Every file becomes one track.",
                     "**Přetáhněte hudební soubory** (WAV, AIFF, MP3, M4A…) do okna – nebo použijte "
                     "{music.note.list} **Přidat skladby**. Z každého souboru bude jedna stopa."},
                    {"A song you have only as a video is added the same way. Cadenzio Orvo asks once for the whole "
                     "batch whether to add the sound from the videos, and only the sound becomes a song: AAC is "
                     "copied unchanged, other sound is converted to WAV, and 5.1 is mixed down to stereo. MP4, MOV "
                     "and M4V work, on Linux also MPG, VOB and MTS. MKV, WebM, AVI with MP3 sound, WMV and "
                     "copy-protected films do not open – the same dialog says which files failed and why.",
                     "Skladbu, kterou máte jen jako video, přidáte stejně. Cadenzio Orvo se jednou za celou dávku "
                     "zeptá, zda přidat zvuk z videí, a skladbou se stane jen zvuk: AAC se zkopíruje beze změny, "
                     "jiný zvuk se převede na WAV a 5.1 se smíchá do sterea. Fungují MP4, MOV a M4V, na Linuxu i MPG, "
                     "VOB a MTS. MKV, WebM, AVI se zvukem MP3, WMV a filmy chráněné proti kopírování se neotevřou – "
                     "tentýž dialog vypíše, které soubory selhaly a proč."},
                    {"Open {gearshape} → **Audio** and choose the sound card and the pair of outputs (for example "
                     "1–2 or the USB return of the desk).",
                     "Otevřete {gearshape} → **Audio** a vyberte zvukovou kartu a dvojici výstupů (například 1–2 "
                     "nebo USB kanály pultu)."},
                    {"Choose **Single** (after each song it moves to the next one and waits) or **Full** (plays the "
                     "whole playlist).",
                     "Zvolte **Single** (po každé skladbě přejde na další a počká) nebo **Full** (přehraje celý "
                     "playlist)."},
                    {"Press **Space** or {play.fill}. The output meters **L** and **R** on the right show the level "
                     "that goes to the desk.",
                     "Stiskněte **mezerník** nebo {play.fill}. Měřiče výstupu **L** a **R** vpravo ukazují úroveň, "
                     "která jde do pultu."},
                }),
                HelpBlock::paragraph(
                    {"Cadenzio Orvo takes WAV, AIFF, CAF, FLAC, MP3 and M4A (AAC or Apple Lossless), in mono or "
                     "stereo, at any sample rate and bit depth. The songs are copied into the playlist unchanged and "
                     "converted to the sound card's rate when they load, so a 44.1 kHz song plays at the right speed "
                     "and pitch on a 48 kHz desk. A mono song plays equally on both sides.",
                     "Cadenzio Orvo přijímá WAV, AIFF, CAF, FLAC, MP3 a M4A (AAC nebo Apple Lossless), mono i "
                     "stereo, s libovolnou vzorkovací frekvencí a bitovou hloubkou. Skladby se do playlistu "
                     "zkopírují beze změny a při načtení se převedou na frekvenci zvukové karty, takže skladba "
                     "ve 44,1 kHz hraje na pultu se 48 kHz ve správné rychlosti i výšce. Mono skladba hraje stejně "
                     "na obou stranách."}),
                HelpBlock::warning(
                    {"Other files cannot be added: the picture of a video (only its sound, as above), MIDI files, "
                     "and songs from streaming services such as Apple Music or Spotify, which are protected and play "
                     "only in their own app. Such a song must first be exported or bought as a file.",
                     "Jiné soubory přidat nelze: obraz videa (jen jeho zvuk, viz výše), soubory MIDI a skladby ze "
                     "streamovacích služeb jako Apple Music nebo Spotify, které jsou chráněné a hrají jen ve vlastní "
                     "aplikaci. Takovou skladbu je třeba nejdřív exportovat nebo koupit jako soubor."}),
                HelpBlock::screenshot(
                    "orvo-window", {"At the top the playlist, mode, crossfade and loudness; below them playback with "
                                    "the times, trim and output meters; then the tracks.",
                                    "Nahoře playlist, režim, prolínání a hlasitost; pod tím přehrávání s časy, trimem "
                                    "a metry výstupu; dole stopy."}),
                HelpBlock::tip({"The songs are copied into the playlist, so it keeps playing even after you pull out "
                                "the USB stick. While Cadenzio Orvo runs, the computer neither goes to sleep nor "
                                "starts the screen saver.",
                                "Skladby se do playlistu kopírují, takže hraje dál, i když vytáhnete USB disk. Dokud "
                                "Cadenzio Orvo běží, počítač neusne ani nespustí spořič obrazovky."}),
            },
    };
    // A reference is enough here because the static outlives its callers; copying is left to
    // orvoTopics, which does it a single time while building its list.
    return topic;
}

// The blocks go from the four file actions to what the file contains, then to the tablet's
// differences, and end with the questions asked before work or music is lost. Those last blocks
// describe two separate conditions: unsaved changes bring up Save, Don’t save or Cancel, while
// running playback asks because the music would stop. Their lists of actions are not the same,
// since closing the window stands only in the first, so keep them apart when editing. Ctrl+S is
// named here and again in orvoKeys, and both must give the same shortcut.
const HelpTopic& orvoPlaylists() {
    // An icons entry has three parts in fixed order: the symbol name, the label pair and the
    // explanation pair, each pair in its own braces. The symbol name stands there without the
    // braces it needs inside running text. The file extension appears with its dot in the icon
    // text and in the paragraph after it, but without the dot in both keyword strings, so a change
    // of extension touches all of these places. The apostrophe in the bold Don’t save is the curly
    // character, and a search for the straight one will not find it.
    static const HelpTopic topic{
        .id = "orvo-playlists",
        .symbol = "folder",
        .title = {"Playlists and files", "Playlisty a soubory"},
        .summary = {"New, open and save a playlist – it is one file with all the songs.",
                    "Nový, otevřít a uložit playlist – je to jeden soubor se všemi skladbami."},
        .keywords = {"new open save file cadenzioorvo copy another computer old folder protected ipad files airdrop",
                     "nový otevřít uložit soubor cadenzioorvo kopie jiný počítač starý složka chráněný ipad soubory "
                     "airdrop"},
        .blocks =
            {
                HelpBlock::icons({
                    {"doc.badge.plus",
                     {"New playlist", "Nový playlist"},
                     {"Starts an empty playlist. An unsaved playlist asks first whether to save it.",
                      "Začne prázdný playlist. Neuložený se nejdřív zeptá, jestli ho uložit."}},
                    {"folder",
                     {"Open playlist", "Otevřít playlist"},
                     {"Opens a **.cadenzioorvo** file.", "Otevře soubor **.cadenzioorvo**."}},
                    {"square.and.arrow.down",
                     {"Save", "Uložit"},
                     {"Saves the playlist. The first time it asks for a name and a place.",
                      "Uloží playlist. Poprvé se zeptá na název a místo."}},
                    {"square.and.arrow.down.on.square",
                     {"Save as", "Uložit jako"},
                     {"Saves a copy under a new name and continues with it.",
                      "Uloží kopii pod novým názvem a dál pracuje s ní."}},
                }),
                HelpBlock::paragraph(
                    {"A playlist is saved as one file with the extension **.cadenzioorvo**. It holds copies of all "
                     "songs with their trims, volumes and settings, plays the same on another computer and opens "
                     "with a double click in the file manager.",
                     "Playlist se ukládá jako jeden soubor s příponou **.cadenzioorvo**. Obsahuje kopie všech "
                     "skladeb s jejich oříznutím, hlasitostí a nastavením, na jiném počítači hraje stejně a otevře "
                     "se dvojklikem ve správci souborů."}),
                HelpBlock::paragraph(
                    {"The playlist file is protected: its songs cannot be taken out of it with another application, "
                     "and it opens only in Cadenzio Orvo. A show of Cadenzio Marovenda does not open in Cadenzio "
                     "Orvo, and a playlist of Cadenzio Orvo does not open in Cadenzio Marovenda.",
                     "Soubor playlistu je chráněný: skladby z něj nelze vytáhnout jinou aplikací a otevře se jen v "
                     "Cadenzio Orvo. Show z Cadenzio Marovenda se v Cadenzio Orvo neotevře a playlist z Cadenzio "
                     "Orvo se neotevře v Cadenzio Marovenda."}),
                HelpBlock::paragraph({"Saving writes only what changed, so even a playlist with many songs saves "
                                      "quickly.",
                                      "Ukládání zapisuje jen to, co se změnilo, takže i playlist s mnoha skladbami se "
                                      "uloží rychle."}),
                HelpBlock::paragraph(
                    {"On the iPad the playlists are kept in the Cadenzio Orvo folder of the Files app, from where you "
                     "can send them by AirDrop or mail or copy them to a stick. **Save** asks only for a name, "
                     "**Open** lists the saved playlists and offers another folder, and a playlist file received by "
                     "mail or AirDrop opens directly. **Add songs** picks audio files or videos from the Files app, "
                     "or videos from Photos.",
                     "Na iPadu jsou playlisty uložené ve složce Cadenzio Orvo v aplikaci Soubory, odkud je můžete "
                     "poslat přes AirDrop nebo e-mailem nebo zkopírovat na USB disk. **Uložit** se ptá jen na název, "
                     "**Otevřít** ukáže uložené playlisty a nabídne i jinou složku a soubor playlistu, který přišel "
                     "e-mailem nebo přes AirDrop, se otevře přímo. **Přidat skladby** vybírá zvukové soubory nebo "
                     "videa z aplikace Soubory, nebo videa z Fotek."}),
                HelpBlock::tip({"Opening a large playlist shows a spinning circle with the word **Opening…**, and "
                                "**Saving…** at the bottom shows that the playlist is being written while playback "
                                "goes on.",
                                "Při otevírání velkého playlistu se ukáže točící se kolečko s nápisem "
                                "**Otevírání…** a nápis **Ukládání…** dole ukazuje, že se playlist zapisuje, "
                                "zatímco přehrávání pokračuje."}),
                HelpBlock::paragraph(
                    {"On the iPad Cadenzio Orvo is always in landscape and laid out as on the computer. Holding a "
                     "finger on a song name opens the song menu. Volume and trim are balls that move only as far as "
                     "your finger, and a long press on them opens the large fader. Songs are reordered by the handle "
                     "on the left of their header, and the box below the songs adds more. A round on-screen pad – "
                     "opened by the pad button left of **Trim** and dragged by its edge – gives the arrows, Play / "
                     "Pause and Enter with the same meaning as the keys on the computer, and hides while a keyboard "
                     "is connected. Unsaved changes come back as **Unsaved** after the system has closed the app, and "
                     "the first start after an update shows **What's new**.",
                     "Na iPadu je Cadenzio Orvo vždy na šířku a rozvržené stejně jako na počítači. Podržením prstu "
                     "na názvu skladby otevřete nabídku skladby. Hlasitost a ořez ovládají kuličky, které se "
                     "posunou jen tak daleko jako prst, a dlouhým stiskem na nich otevřete velký fader. Pořadí "
                     "skladeb změníte úchytem vlevo v jejich záhlaví a políčkem pod skladbami přidáte další. "
                     "Kruhový ovladač na obrazovce – otevírá ho tlačítko ovladače vlevo od **Trim** a přesunete ho "
                     "tažením za okraj – nabízí šipky, Přehrát / pozastavit a Enter se stejným významem jako klávesy "
                     "na počítači a skryje se, když je připojená klávesnice. Neuložené změny se vrátí jako "
                     "**Neuloženo**, i když systém aplikaci mezitím zavřel, a první spuštění po aktualizaci ukáže "
                     "**Co je nového**."}),
                HelpBlock::tip({"A playlist of an older version of Cadenzio Orvo (a folder) opens as unsaved with its "
                                "name filled in. Saving it makes one file and leaves the old folder where it was – "
                                "delete it yourself when you no longer need it.",
                                "Playlist ze starší verze Cadenzio Orvo (složka) se otevře jako neuložený s "
                                "vyplněným názvem. Uložením vznikne jeden soubor a stará složka zůstane na svém "
                                "místě – až ji nebudete potřebovat, smažte ji sami."}),
                HelpBlock::paragraph(
                    {"Changes stay unsaved until you press **Save** (Ctrl+S). Until then an orange **Unsaved** badge "
                     "stands in the window bar left of the icons. Quitting, closing the window, and a new or another "
                     "playlist with unsaved changes ask **Save**, **Don’t save** or **Cancel**.",
                     "Změny zůstanou neuložené, dokud nestisknete **Uložit** (Ctrl+S). Do té doby je v liště okna "
                     "vlevo od ikon oranžový štítek **Neuloženo**. Ukončení, zavření okna i nový nebo jiný playlist "
                     "se při neuložených změnách zeptají: **Uložit**, **Neukládat** nebo **Zrušit**."}),
                HelpBlock::warning({"During playback quitting and a new or another playlist ask first – they would "
                                    "stop the music. Removing a song always asks first.",
                                    "Během přehrávání se ukončení i nový nebo jiný playlist nejdřív zeptají – "
                                    "zastavily by hudbu. Odebrání skladby se zeptá vždy."}),
                HelpBlock::paragraph({"After start the last used playlist opens with the last played song ready at "
                                      "the same place – also after a crash or a restart. Press Play and it continues "
                                      "from there.",
                                      "Po spuštění se otevře naposledy použitý playlist s naposledy hranou skladbou "
                                      "připravenou na stejném místě – i po pádu nebo restartu. Stiskněte Přehrát a "
                                      "pokračuje se odtamtud."}),
            },
    };
    return topic;
}

// Explains one track from its header down to its waveform, then the actions on several tracks at
// once. Trim and fade depend on each other: a fade is measured from the trim line and keeps its
// length when that line moves. With the start at 10 s and a fade-in of 3 s the fade covers 10 to
// 13 s; moving the start to 12 s makes it cover 12 to 15 s. With the end at 190 s the length shown
// while dragging goes from 180 to 178 s. The playing song is an exception in two blocks: it can be
// neither skipped nor selected for removal.
const HelpTopic& orvoTracks() {
    // The first icon entry uses play.fill for the track number, and orvoTransport uses the same
    // name for Play, so the label rather than the symbol tells the entries apart. Its text covers
    // three cases: Full plays the clicked song at once, Single with nothing playing only selects
    // it, and Single during playback makes it the next one. Decimals follow the language, 0.5 dB
    // in English and 0,5 dB in Czech. One arrow key press takes a fader from −3.0 to −2.5 dB, and
    // with Shift the same way takes five presses of 0.1 dB. In the selection text the bold n
    // stands for the number of ticked songs.
    static const HelpTopic topic{
        .id = "orvo-tracks",
        .symbol = "waveform",
        .title = {"Tracks: volume, trim, name", "Stopy: hlasitost, oříznutí, název"},
        .summary = {"Every song is a track with its own volume and trimmed start and end.",
                    "Každá skladba je stopa s vlastní hlasitostí a oříznutým začátkem a koncem."},
        .keywords = {"trim cut start end fade in out volume fader rename skip eye reorder file name",
                     "oříznutí ořez začátek konec fade in out náběh dojezd hlasitost fader přejmenovat vynechat oko "
                     "pořadí název souboru"},
        .blocks =
            {
                HelpBlock::paragraph({"**Header of the track:** number, name, length with the loudness correction, "
                                      "the eye and the volume fader.",
                                      "**Záhlaví stopy:** číslo, název, délka s korekcí hlasitosti, oko a fader "
                                      "hlasitosti."}),
                HelpBlock::icons({
                    {"play.fill",
                     {"Track number", "Číslo stopy"},
                     {"In **Full** a click plays the song right away. In **Single** it only selects it and waits for "
                      "Play; while a song is playing it chooses it as the next one.",
                      "V **Full** klepnutí skladbu hned pustí. V **Single** ji jen vybere a čeká na Play; když něco "
                      "hraje, předvolí ji jako další."}},
                    {"eye",
                     {"Skip the song", "Vynechat skladbu"},
                     {"The song stays in the playlist but is skipped. The track turns grey and the eye red. Click "
                      "again to put it back. The playing song cannot be skipped.",
                      "Skladba zůstane v playlistu, ale přeskočí se. Stopa zešedne a oko zčervená. Dalším klepnutím "
                      "ji vrátíš. Hraná skladba se vynechat nedá."}},
                }),
                HelpBlock::paragraph({"**Rename:** double-click the name, type, confirm with **Enter** (Esc cancels). "
                                      "The original file name with its extension stays at the top left of the "
                                      "waveform.",
                                      "**Přejmenování:** poklepejte na název, napište nový a potvrďte klávesou "
                                      "**Enter** (Esc ruší). Původní název souboru s příponou zůstane vlevo nahoře ve "
                                      "vlnovém průběhu."}),
                HelpBlock::paragraph(
                    {"The waveform shows the peaks as a light outline and the average loudness (RMS) as a solid "
                     "area. Silence, verses, choruses, breaks and fade-outs stay visible even on a loud master, so "
                     "you can see where to trim.",
                     "Vlnový průběh ukazuje špičky jako světlý obrys a průměrnou hlasitost (RMS) jako plnou plochu. "
                     "Ticho, sloky, refrény, přestávky i doznění jsou tak vidět i u hlasitého masteru a je jasné, "
                     "kde oříznout."}),
                HelpBlock::paragraph(
                    {"**Trimming:** the green handle at the bottom left sets the start, the yellow one at the bottom "
                     "right sets the end. While you drag, the bottom left shows the start to a tenth of a second and "
                     "the bottom right the length after trimming.",
                     "**Oříznutí:** zelený úchyt vlevo dole nastavuje začátek, žlutý vpravo dole konec. Během tažení "
                     "ukazuje levý dolní roh začátek s přesností na desetinu sekundy a pravý dolní roh délku po "
                     "oříznutí."}),
                HelpBlock::paragraph(
                    {"**Fade-in and fade-out:** drag one of the two white handles at the top of the trim lines into "
                     "the song. The fade is drawn as a white curve with its length beside the handle. A double click "
                     "on a handle (a long press on a tablet) opens a box where you type the length with one decimal "
                     "(0 = off), with **Apply to all songs**. A fade keeps its length when the trim moves and works "
                     "together with the crossfade. Drag the handle back to the trim line to switch the fade off.",
                     "**Nájezd a doznění:** táhněte jeden ze dvou bílých úchytů nahoře na čarách ořezu dovnitř "
                     "skladby. Nájezd či doznění se kreslí jako bílá křivka s délkou vedle úchytu. Dvojklik na úchyt "
                     "(na tabletu dlouhý stisk) otevře políčko, do kterého zadáte délku s jedním desetinným místem "
                     "(0 = vypnuto), s tlačítkem **Použít na všechny skladby**. Při posunu ořezu si nájezd i doznění "
                     "zachovají délku a fungují společně s prolínáním. Vypnete je tažením úchytu zpět na čáru "
                     "ořezu."}),
                HelpBlock::paragraph({"**Playback position:** in the playing song, drag the **orange** line or tap "
                                      "(click) anywhere in its waveform – playback jumps there, within the trim.",
                                      "**Pozice přehrávání:** v hrající skladbě táhněte **oranžovou** čáru nebo "
                                      "klepněte (klikněte) kamkoli do jejího vlnového průběhu – přehrávání tam skočí, "
                                      "v rámci ořezu."}),
                HelpBlock::paragraph(
                    {"A double click on the volume fader opens a tall fader with the song's number, the value in dB "
                     "and the buttons −1 dB, +1 dB, 0 dB and −∞. It moves only as far as you drag; Shift drags "
                     "finely, Ctrl-click gives 0 dB, and the arrow keys step by 0.5 dB (0.1 dB with Shift). Esc or a "
                     "click outside closes it.",
                     "Dvojklik na fader hlasitosti otevře vysoký fader s číslem skladby, hodnotou v dB a tlačítky "
                     "−1 dB, +1 dB, 0 dB a −∞. Posune se jen o tolik, o kolik táhnete; se Shiftem táhnete jemně, "
                     "Ctrl + kliknutí nastaví 0 dB a šipky mění hodnotu po 0,5 dB (se Shiftem po 0,1 dB). Zavřete ho "
                     "klávesou Esc nebo kliknutím mimo."}),
                HelpBlock::paragraph(
                    {"Drag a track to change the order. Files dropped between two tracks are inserted there. The "
                     "context menu of a track (right click) offers **Play now**, **Rename**, **Skip the song in this "
                     "set** and **Remove from the playlist**.",
                     "Pořadí změníte přetažením stopy. Soubory puštěné mezi dvě stopy se vloží na to místo. Místní "
                     "nabídka stopy (pravé tlačítko myši) nabízí **Přehrát hned**, **Přejmenovat**, **Vynechat "
                     "skladbu v tomto setu** a **Odebrat z playlistu**."}),
                HelpBlock::paragraph(
                    {"**Removing several songs:** **Select songs** in the toolbar switches the bar below to "
                     "**Selected: n** and shows a circle instead of each song's number. Tick the songs, or use "
                     "**Select all**; **Remove** asks once and removes them, and **Done** or Esc leaves without a "
                     "change. Meanwhile the handles, trim and volume are locked, and the playing song cannot be "
                     "selected. On the computer, Ctrl-click, Shift-click for a range and Backspace work too.",
                     "**Odebrání několika skladeb:** **Vybrat skladby** na panelu nástrojů přepne lištu pod ním na "
                     "**Vybráno: n** a místo čísla každé skladby ukáže kroužek. Zaškrtněte skladby, nebo použijte "
                     "**Vybrat vše**; **Odebrat** se jednou zeptá a skladby odebere, **Hotovo** nebo Esc výběr "
                     "ukončí beze změny. Úchyty, ořez a hlasitost jsou mezitím zamčené a hrající skladbu vybrat "
                     "nelze. Na počítači funguje i Ctrl + kliknutí, Shift + kliknutí pro rozsah a Backspace."}),
                HelpBlock::paragraph(
                    {"**Tags:** the artist and title from the file's tags appear in small letters under the song name "
                     "– in the song's header and in the strip with the playing song – unless they only repeat the "
                     "name. **Show tags…** in the song's context menu lists all tags of the file; renaming the song "
                     "does not change them, and a file without tags shows **No tags in the file** in grey.",
                     "**Tagy:** interpret a název z tagů souboru se zobrazí malým písmem pod názvem skladby – v "
                     "záhlaví skladby i v pruhu s hrající skladbou – pokud jen neopakují název. **Zobrazit tagy…** v "
                     "místní nabídce skladby vypíše všechny tagy souboru; přejmenování skladby je nemění a u souboru "
                     "bez tagů se šedě zobrazí **Soubor nemá žádné tagy**."}),
                HelpBlock::tip({"A click into the waveform of the playing track moves playback there. The list "
                                "follows playback, so the playing and the next song stay in view.",
                                "Kliknutí do vlnového průběhu hrající stopy přesune přehrávání na to místo. Seznam "
                                "sleduje přehrávání, takže hrající i další skladba zůstávají na očích."}),
            },
    };
    return topic;
}

// Gives the two modes first, because the loop, the buttons and the times are explained in their
// terms. The playlist time is described as what will really be heard, not as the sum of the files.
// Take songs of 180, 200 and 240 s without crossfade and 30 s of the first one played: 150 + 200 +
// 240 gives 590 s to go, but with a stop set after the playing song only 150 s. Details of that
// stop are left to orvoNextSong, and the overlap of two songs to orvoCrossfade, so changes to
// those rules start there and are then checked against this paragraph.
const HelpTopic& orvoTransport() {
    // The entry for Stop after song points the reader to another topic by its bold title, Next
    // song and stop, and the Czech text does the same with the Czech title. Nothing ties these
    // words to orvoNextSong in code, so renaming that topic leaves a dead reference unless both
    // languages are changed here too. Stop and Fade out read the same in both languages and are
    // still written twice, because the second half of each pair is the Czech text. The fade of 4 s
    // is a fixed time in the text and has nothing to do with the crossfade length.
    static const HelpTopic topic{
        .id = "orvo-transport",
        .symbol = "play.circle",
        .title = {"Playback and modes", "Přehrávání a režimy"},
        .summary = {"Single or Full, loop, the transport buttons and the times.",
                    "Single nebo Full, smyčka, tlačítka přehrávání a časy."},
        .keywords = {"single full loop play pause stop fade out next previous time countdown",
                     "single full smyčka play pauza stop fade out další předchozí čas odpočet"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"**Single** moves to the next song after each song and waits at its start – **Space** plays it; "
                     "after the last song it stays at the end. **Full** plays the whole playlist. The loop button "
                     "starts again from the first song after the last one – in **Full** only.",
                     "**Single** po každé skladbě přejde na další a počká na jejím začátku – **mezerník** ji spustí; "
                     "po poslední skladbě zůstane na konci. **Full** přehraje celý playlist. Tlačítko smyčky po "
                     "poslední skladbě začne znovu od první – jen ve **Full**."}),
                HelpBlock::icons({
                    {"backward.end.fill",
                     {"Previous", "Předchozí"},
                     {"Back to the start of the song; after the first 2 s of playback to the previous song.",
                      "Na začátek skladby; po prvních 2 s přehrávání na předchozí skladbu."}},
                    {"play.fill",
                     {"Play / Pause", "Play / Pauza"},
                     {"Starts or pauses. Key **Space**.", "Spustí nebo pozastaví. Klávesa **mezerník**."}},
                    {"stop.fill",
                     {"Stop", "Stop"},
                     {"Stops and goes back to the start of the song.", "Zastaví a vrátí se na začátek skladby."}},
                    {"chart.line.downtrend.xyaxis",
                     {"Fade out", "Fade out"},
                     {"Fades the music out smoothly in 4 s and stops. A second click stops at once.",
                      "Plynule zeslabí hudbu za 4 s a zastaví. Druhé klepnutí zastaví hned."}},
                    {"stop.circle",
                     {"Stop after song", "Zastavit po skladbě"},
                     {"The song plays to its end and playback stops – see **Next song and stop**.",
                      "Skladba dohraje a přehrávání se zastaví – viz **Další skladba a zastavení**."}},
                    {"forward.end.fill",
                     {"Next", "Další"},
                     {"Jumps to the next song (or the chosen one) without a click.",
                      "Skočí na další skladbu (nebo předvolenou) bez lupnutí."}},
                }),
                HelpBlock::paragraph(
                    {"**The times:** the song time at the top counts up, the playlist time below counts down to the "
                     "end, and each shows its total length in grey. Click a time to switch between counting up and "
                     "down. The playlist time takes crossfades, the chosen next song and the stop after a song into "
                     "account.",
                     "**Časy:** čas skladby nahoře běží dopředu, čas playlistu pod ním odpočítává do konce a každý "
                     "šedě ukazuje i celkovou délku. Kliknutím na čas přepnete mezi počítáním dopředu a odpočtem. "
                     "Čas playlistu počítá s prolínáním, s předvolenou další skladbou i se zastavením po skladbě."}),
            },
    };
    return topic;
}

// Treats the choice of the next song and the stop together, because the stop changes what the
// choice means. Suppose song 2 of six plays in Full and song 5 is chosen. Without a stop, playback
// goes from 2 straight to 5. With Stop after song switched on, it runs 2, 3, 4, 5 in order and
// halts at the start of 6, with no crossfade after 5. With a stop but no chosen song it halts
// after 2, at the start of 3. Any rewording must keep these cases apart, as the last paragraph
// exists to separate them.
const HelpTopic& orvoNextSong() {
    // The two numbered entries are alternatives in time rather than a procedure: Enter acts now,
    // while the second entry tells what happens if the reader just waits for the song to end. The
    // second one differs by mode, since Full carries on with a crossfade and Single moves over and
    // waits for Space. Skipped songs do not take part in the choice: with song 2 playing and song
    // 3 skipped, one press of the down arrow lands on 4, and going back to 2 clears the choice.
    // The title in both languages is quoted in orvoTransport, and the red square is mentioned
    // again in orvoPhone.
    static const HelpTopic topic{
        .id = "orvo-next-song",
        .symbol = "arrow.up.arrow.down",
        .title = {"Next song and stop", "Další skladba a zastavení"},
        .summary = {"Choose with the arrows what comes next, and where the music stops.",
                    "Šipkami vybereš, co přijde dál, a kde se hudba zastaví."},
        .keywords = {"arrows choose next song enter jump stop after song walk on",
                     "šipky předvolba další skladba enter skok zastavit po skladbě příchod kapely"},
        .blocks =
            {
                HelpBlock::paragraph({"The arrow keys ↓ ↑ choose the next song, also during playback. Its header "
                                      "changes colour, skipped songs are passed over, and going back to the playing "
                                      "song cancels the choice.",
                                      "Šipky ↓ ↑ předvolí další skladbu, i během přehrávání. Její záhlaví změní "
                                      "barvu, vynechané skladby se přeskakují a návrat na hrající skladbu volbu "
                                      "zruší."}),
                HelpBlock::steps({
                    {"**Enter** jumps to the chosen song now (during playback it plays at once, otherwise it gets "
                     "ready).",
                     "**Enter** skočí na předvolenou skladbu hned (během přehrávání začne hrát okamžitě, jinak se "
                     "připraví)."},
                    {"When the playing song ends, **Full** goes to the chosen song (with the crossfade), **Single** "
                     "moves to it and waits at its start – **Space** plays it.",
                     "Když hrající skladba skončí, **Full** přejde na předvolenou skladbu (s prolínáním), **Single** "
                     "se na ni přesune a počká na jejím začátku – **mezerník** ji spustí."},
                }),
                HelpBlock::paragraph(
                    {"**Stop after song** (key **S**, in **Full** only) lets the song play to its end without a "
                     "crossfade and stops at the start of the next song, ready for Play – typically before the band "
                     "walks on.",
                     "**Zastavit po skladbě** (klávesa **S**, jen ve **Full**) nechá skladbu dohrát bez prolínání a "
                     "zastaví na začátku další skladby připravené k přehrání – typicky před nástupem kapely."}),
                HelpBlock::paragraph(
                    {"Without a chosen song the stop falls after the playing song. With a chosen song it falls after "
                     "that song, which keeps a small red square and a red line at the end of its waveform, while the "
                     "playlist plays in order up to it. The button turns red; another click or **S** cancels the "
                     "stop.",
                     "Bez předvolené skladby se zastaví po hrající skladbě. S předvolenou skladbou se zastaví až po "
                     "ní – ta má malý červený čtvereček a červenou čáru na konci vlnového průběhu – a playlist do té "
                     "doby hraje popořadě. Tlačítko zčervená; dalším kliknutím nebo klávesou **S** zastavení "
                     "zrušíte."}),
            },
    };
    return topic;
}

// Explains the correction as target minus measured loudness, held back by two limits. With a
// target of −16 LUFS, a song measured at −22 gets +6 dB and one at −9 gets −7 dB. If the first
// song has a peak at −4 dBFS, +6 dB would lift it to +2, so about +3 dB is the most it can get and
// it ends near −19 LUFS. A song at −30 would need +14 dB but stops at +12, ending at −18. The
// warning block is there to explain why such songs stay quieter than the rest.
const HelpTopic& orvoLoudness() {
    // The colour of the correction is told in two steps: the first paragraph gives yellow as the
    // normal case and the warning adds orange for a song held back by its peak, so neither can be
    // edited alone. The targets named are −14, −16, −20 and −23 LUFS, with −16 in bold as the
    // usual choice. The text says that switch and target travel with the playlist and that a new
    // one starts with the switch off, which means a reader should not expect a setting made in one
    // playlist to appear in the next. The correction beside the length is also mentioned in the
    // header paragraph of orvoTracks.
    static const HelpTopic topic{
        .id = "orvo-loudness",
        .symbol = "speaker.wave.2",
        .title = {"Even out loudness (LUFS)", "Vyrovnání hlasitosti (LUFS)"},
        .summary = {"All songs equally loud, without touching the fader between them.",
                    "Všechny skladby stejně hlasité, bez sahání na fader mezi nimi."},
        .keywords = {"lufs loudness normalize level target peak quiet loud",
                     "lufs hlasitost normalizace úroveň cíl špička tichá hlasitá"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"Every song is measured after it is added (**Measuring…** in the bar). With **Even out "
                     "loudness** on, each song gets its own correction, shown in dB and in yellow next to its length "
                     "in the track header.",
                     "Každá skladba se po přidání změří (v liště **Měření…**). Když je **Vyrovnat hlasitost** "
                     "zapnuté, dostane každá skladba vlastní korekci, zobrazenou žlutě v dB vedle její délky v "
                     "záhlaví stopy."}),
                HelpBlock::paragraph(
                    {"**Even out loudness** is off in a new playlist. The switch and the target belong to the "
                     "playlist and are saved with it, so they stay the same when the playlist is opened on another "
                     "device.",
                     "V novém playlistu je **Vyrovnat hlasitost** vypnuté. Přepínač i cíl patří k playlistu a "
                     "ukládají se s ním, takže platí i po otevření playlistu na jiném zařízení."}),
                HelpBlock::paragraph({"**Target:** −14 LUFS is as loud as streaming services, **−16** suits most "
                                      "venues, −20 and −23 are for theatre and conferences.",
                                      "**Cíl:** −14 LUFS je hlasitost streamovacích služeb, **−16** vyhovuje většině "
                                      "sálů, −20 a −23 jsou pro divadlo a konference."}),
                HelpBlock::warning(
                    {"Peaks always stay below −1 dBFS, and a song is raised by at most +12 dB. A quiet song with a "
                     "sharp peak therefore stays a little quieter, and its correction shows in orange instead of "
                     "yellow. Hover over the length to see the measured LUFS.",
                     "Špičky vždy zůstanou pod −1 dBFS a skladba se zesílí nejvýš o +12 dB. Tichá skladba s ostrou "
                     "špičkou proto zůstane o něco tišší a její korekce se zobrazí oranžově místo žlutě. Když "
                     "podržíte ukazatel myši nad délkou, uvidíte naměřenou hodnotu LUFS."}),
            },
    };
    return topic;
}

// Follows the signal on its way out: which card and outputs it takes, how far the whole level is
// moved, and what the meters then show. The patch is a grid with the two sides as rows and the
// card's outputs as columns, so a click in row L under output 3 sends the left side to output 3.
// The meter colours are bands: a peak of −15 dBFS shows green, −6 yellow and −1 red, with the
// limits at −12 and −3. Clipping is shown by the separate dot at the top, so red by itself does
// not yet mean an overload.
const HelpTopic& orvoOutput() {
    // The title speaks of the output alone, but the last paragraph also explains the language and
    // the theme, which have no topic of their own; that is why the keywords include theme, light,
    // dark and sun. In a settings path each label is bold on its own and the arrows stand outside
    // the bold marks, so the marks open and close around a single label. The trim gestures, Shift
    // for fine steps, Ctrl-click for 0 dB and a double click for the large fader, are the same as
    // those given for the track volume in orvoTracks and should be changed in both places.
    static const HelpTopic topic{
        .id = "orvo-output",
        .symbol = "slider.vertical.3",
        .title = {"Output: sound card, trim, meters", "Výstup: karta, trim a metry"},
        .summary = {"Where the music goes and how loud it leaves the computer.",
                    "Kam hudba jde a jak hlasitě odchází z počítače."},
        .keywords = {"sound card outputs usb desk trim meter dbfs clip settings audio theme light dark sun",
                     "zvuková karta výstupy usb pult trim metr dbfs klip nastavení audio vzhled světlý tmavý slunce"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"{gearshape} **Settings** → **Audio** holds the sound card and the output patch: **L** and **R** "
                     "on the left, the card's outputs at the top – click a square to send that side there. A dot "
                     "shows green while the card plays and red while it is missing, and playback resumes when the "
                     "card comes back. The card and the patch are saved with the playlist and chosen again whenever "
                     "the card is present. Changing either during playback asks first.",
                     "{gearshape} **Nastavení** → **Audio** obsahuje zvukovou kartu a přiřazení výstupů: **L** a "
                     "**R** vlevo, výstupy karty nahoře – kliknutím na čtvereček pošlete danou stranu na tento "
                     "výstup. Tečka svítí zeleně, když karta hraje, a červeně, když chybí; jakmile se karta vrátí, "
                     "přehrávání pokračuje. Karta i přiřazení se ukládají s playlistem a vyberou se znovu, kdykoli "
                     "je karta připojená. Změna během přehrávání se nejdřív zeptá."}),
                HelpBlock::paragraph(
                    {"The output trim – the vertical fader left of the meters – sets the level of the whole output "
                     "from −24 to +12 dB. Shift drags finely, Ctrl-click gives 0 dB, and a double click opens the "
                     "large fader.",
                     "Trim výstupu – svislý fader vlevo od měřičů – nastavuje úroveň celého výstupu od −24 do "
                     "+12 dB. Se Shiftem táhnete jemně, Ctrl + kliknutí nastaví 0 dB a dvojklik otevře velký "
                     "fader."}),
                HelpBlock::paragraph(
                    {"The **L** and **R** meters show the output peaks in dBFS: green up to −12 dBFS, yellow up to "
                     "−3 dBFS, red above. The dot at the top lights up when the signal clips.",
                     "Měřiče **L** a **R** ukazují špičky výstupu v dBFS: zeleně do −12 dBFS, žlutě do −3 dBFS, výš "
                     "červeně. Tečka nahoře se rozsvítí, když se signál přebudí."}),
                HelpBlock::paragraph(
                    {"{gearshape} **Settings** → **General** holds the language of the application (English or "
                     "Czech) and the theme: **Dark** for a dark stage, **Light** to stay readable in sunlight.",
                     "{gearshape} **Nastavení** → **Obecné** obsahuje jazyk aplikace (angličtina nebo čeština) a "
                     "vzhled: **Tmavý** pro tmavé pódium, **Světlý** pro čitelnost i na slunci."}),
            },
    };
    return topic;
}

// The opening paragraph sets a reading rule for what follows: the steps say computer throughout,
// and a reader with a tablet puts that word in its place. Removing the paragraph would make the
// steps look as if they excluded tablets. The steps themselves depend on their order, because the
// PIN appears only after phone control is switched on, and the phone can reconnect without it only
// after pairing once. A new PIN affects pairing alone: phones paired earlier stay paired, so the
// tip must not be shortened to say that a new PIN disconnects phones.
const HelpTopic& orvoPhone() {
    // The jump from the phone is limited at both ends. For a song trimmed to 10 to 190 s, a finger
    // lifted at 5 s gives 10 s, and one lifted at 195 s gives 189 s, one second before the end.
    // The version 0.47.0 is the lowest one that supports this, so it stays as it is when the
    // application moves on to newer versions. The bold menu labels are the phone's own wording,
    // for example Stop after this song, where the computer's button is called Stop after song. The
    // list of what the phone cannot change, volume, trim, loudness and crossfade, has to follow
    // the phone app.
    static const HelpTopic topic{
        .id = "orvo-phone",
        .symbol = "iphone",
        .title = {"Control from the phone", "Ovládání z telefonu"},
        .summary = {"Cadenzio Orvo Remote on an iPhone, iPad or Android phone controls playback over Wi-Fi.",
                    "Cadenzio Orvo Remote na iPhonu, iPadu nebo telefonu s Androidem ovládá přehrávání přes Wi-Fi."},
        .keywords = {"phone iphone ipad android tablet remote wifi pin pairing",
                     "telefon iphone ipad android tablet dálkové ovládání wifi pin spárování"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"The phone controls Cadenzio Orvo on a computer, an iPad or an Android tablet in the same way – "
                     "on an iPad or a tablet, read iPad or tablet for computer in the steps below. Without Wi-Fi, the "
                     "iPad or tablet joins the phone's personal hotspot.",
                     "Telefon ovládá Cadenzio Orvo na počítači, iPadu i tabletu s Androidem stejně – na iPadu nebo "
                     "tabletu si v krocích níže místo počítače čtěte iPad nebo tablet. Bez Wi-Fi se iPad nebo tablet "
                     "připojí k osobnímu hotspotu telefonu."}),
                HelpBlock::steps({
                    {"On the computer open {gearshape} → **Phone** and turn on **Allow control from the phone**. The "
                     "PIN is shown there.",
                     "Na počítači otevřete {gearshape} → **Telefon** a zapněte **Povolit ovládání z telefonu**. "
                     "Zobrazí se tam PIN."},
                    {"On the phone open **Cadenzio Orvo Remote** (on the home screen **Orvo Remote**), type the PIN "
                     "and choose the computer. Phone and computer must be on the same Wi-Fi.",
                     "V telefonu otevřete **Cadenzio Orvo Remote** (na ploše **Orvo Remote**), zadejte PIN a "
                     "vyberte počítač. Telefon a počítač musí být ve stejné Wi-Fi."},
                    {"The phone remembers the computer – next time it connects without the PIN, also after a Wi-Fi "
                     "dropout.",
                     "Telefon si počítač zapamatuje – příště se připojí bez PINu, i po výpadku Wi-Fi."},
                }),
                HelpBlock::paragraph(
                    {"The phone shows the same playlist and times and controls only playback: Play / Pause, Stop, "
                     "Fade out, the previous and next song, choosing the next song, skipping and moving songs, and "
                     "Stop after song. Volume, trim, loudness and crossfade stay on the computer. Its list follows "
                     "playback and keeps the playing song at the top.",
                     "Telefon ukazuje stejný playlist a časy a ovládá jen přehrávání: přehrát / pozastavit, Stop, "
                     "doznění, předchozí a další skladbu, předvolbu další skladby, vynechání a přesun skladeb a "
                     "zastavení po skladbě. Hlasitost, ořez, vyrovnání hlasitosti a prolínání zůstávají na počítači. "
                     "Seznam v telefonu sleduje přehrávání a hrající skladbu drží nahoře."}),
                HelpBlock::paragraph(
                    {"To move within the playing song on the phone, drag a finger along the line under the times: "
                     "the target time is previewed, and playback jumps there when you lift the finger. A tap alone "
                     "does nothing. The jump stays inside the trimmed part and at least one second before its end. "
                     "This needs version 0.47.0 or newer of Cadenzio Orvo on the computer.",
                     "Posun v hrající skladbě z telefonu: táhněte prstem po čáře pod časy – cílový čas se ukáže "
                     "předem a přehrávání tam skočí, když prst zvednete. Samotné klepnutí nic nedělá. Skok zůstane "
                     "uvnitř oříznuté části a nejméně sekundu před jejím koncem. Vyžaduje Cadenzio Orvo ve verzi "
                     "0.47.0 nebo novější na počítači."}),
                HelpBlock::paragraph({"After an update of the phone app, its first start shows **What's new** with "
                                      "one **OK** button – never while a song plays.",
                                      "Po aktualizaci aplikace v telefonu ukáže její první spuštění **Co je nového** "
                                      "s jediným tlačítkem **OK** – nikdy, když hraje skladba."}),
                HelpBlock::paragraph(
                    {"A long press on a song on the phone opens a menu with **Stop after this song** (or **Cancel the "
                     "stop**), **Choose as the next song** and **Skip the song in this set**. The stop is marked by "
                     "a red square next to the song.",
                     "Dlouhý stisk skladby v telefonu otevře nabídku **Zastavit po této skladbě** (nebo **Zrušit "
                     "zastavení**), **Vybrat jako další skladbu** a **Vynechat skladbu v tomto setu**. Zastavení "
                     "označí červený čtvereček vedle skladby."}),
                HelpBlock::paragraph(
                    {"With more than one device running Cadenzio Orvo, tap the device name at the top of the phone to "
                     "switch to another one. A paired device switches at once while playback on both continues; an "
                     "unpaired one asks for its PIN.",
                     "Pokud Cadenzio Orvo běží na více zařízeních, klepnutím na název zařízení nahoře v telefonu "
                     "přepnete na jiné. Na spárované zařízení se přepne hned a přehrávání na obou pokračuje; "
                     "nespárované si vyžádá svůj PIN."}),
                HelpBlock::paragraph(
                    {"On Android the phone app is installed from an APK file. It looks and works as on the iPhone – "
                     "the same PIN, the same buttons, a long press for the song menu – and follows the phone's "
                     "language (English or Czech).",
                     "Na Androidu se aplikace do telefonu instaluje ze souboru APK. Vypadá a funguje stejně jako na "
                     "iPhonu – stejný PIN, stejná tlačítka, dlouhý stisk pro nabídku skladby – a řídí se jazykem "
                     "telefonu (angličtina nebo čeština)."}),
                HelpBlock::tip({"No Wi-Fi in the venue? The phone's personal hotspot connects phone and computer – "
                                "it is also a good backup when the venue's Wi-Fi fails.",
                                "V sále není Wi-Fi? Telefon a počítač propojí osobní hotspot telefonu – hodí se i "
                                "jako záloha, když Wi-Fi v sále selže."}),
                HelpBlock::tip({"While phones are connected, a phone icon with their number stands in the bar next to "
                                "the sound card. **New PIN** stops new phones from pairing with the old PIN; phones "
                                "paired before stay paired.",
                                "Když jsou připojené telefony, je v liště vedle zvukové karty ikona telefonu s "
                                "jejich počtem. **Nový PIN** zabrání novým telefonům spárovat se starým PINem; "
                                "dříve spárované telefony zůstanou spárované."}),
            },
    };
    return topic;
}

// Gathers the shortcuts in one table, while the other topics mention some of them where they
// explain the action: Space in orvoTransport, Enter, the vertical arrows and S in orvoNextSong,
// Ctrl+S in orvoPlaylists. The table has no link to those texts or to the code that handles the
// keys, so a changed shortcut has to be corrected by hand in each place. S alone and Ctrl+S do
// quite different things, the first setting or cancelling the stop and the second saving, which is
// why both need their own row.
const HelpTopic& orvoKeys() {
    // A row holds a single key string used for both languages and then the label pair, so the key
    // name itself is not translated here, although the Czech running text has its own word for the
    // space bar. Where a row combines two shortcuts, the order of the keys matches the order of
    // the words: the left arrow comes first and belongs to Previous, Ctrl+N comes before Ctrl+O as
    // New does before open. Swapping one side without the other would teach the wrong key. The tip
    // below the table names the exception, that Space and the arrows belong to the text while a
    // name is typed.
    static const HelpTopic topic{
        .id = "orvo-keys",
        .symbol = "keyboard",
        .title = {"Keys", "Klávesy"},
        .summary = {"Everything important from the keyboard.", "Všechno důležité z klávesnice."},
        .keywords = {"keyboard shortcuts keys space arrows enter", "klávesnice zkratky klávesy mezerník šipky enter"},
        .blocks =
            {
                HelpBlock::keys({
                    {"Space", {"Play / Pause", "Play / Pauza"}},
                    {"↓ ↑", {"Choose the next song", "Předvolit další skladbu"}},
                    {"Enter", {"Jump to the chosen song", "Skočit na předvolenou skladbu"}},
                    {"← →", {"Previous / next song", "Předchozí / další skladba"}},
                    {"S", {"Stop after song (on / off)", "Zastavit po skladbě (zapnout / zrušit)"}},
                    {"Ctrl+F", {"Fade out", "Fade out"}},
                    {"Ctrl+.", {"Stop", "Stop"}},
                    {"Ctrl+N / Ctrl+O", {"New / open playlist", "Nový / otevřít playlist"}},
                    {"Ctrl+S / Ctrl+Shift+S", {"Save / save as", "Uložit / uložit jako"}},
                    {"Ctrl+I", {"Add songs", "Přidat skladby"}},
                    {"Ctrl+,", {"Settings → Audio", "Nastavení → Audio"}},
                }),
                HelpBlock::tip({"While you type a name, Space and the arrows do not control playback.",
                                "Když píšete název, mezerník a šipky přehrávání neovládají."}),
            },
    };
    return topic;
}

// Separates two ways a report starts: the reader opens the form by hand, or the application asks
// at the next start after a crash. The question waits for that start, and with the automatic
// setting on it is left out and the record goes straight away. The second paragraph tells the
// reader exactly what leaves the computer, so it must be updated together with the contents of the
// report; a new item sent without a word here would make the text untrue. The same holds for the
// sentence that the log may contain song titles.
const HelpTopic& orvoProblems() {
    // Enter is mentioned because it adds a line in the form instead of sending, unlike in a track
    // name, where orvoTracks says it confirms. The playlist log is conditional: it is part of the
    // report only while its switch is on, and the text must keep that condition. One tip deals
    // with new versions of the Android phone app, while orvoUpdates speaks only of the computer,
    // so a change to the phone's checking belongs here. In the Czech crash paragraph an arrow
    // stands in a literal of its own; joined with its neighbours it reads as one continuous path.
    static const HelpTopic topic{
        .id = "orvo-problems",
        .symbol = "exclamationmark.bubble",
        .title = {"Report a problem", "Nahlásit problém"},
        .summary = {"Send a bug report or a crash record to the developer.",
                    "Pošli vývojáři popis chyby nebo záznam o pádu."},
        .keywords = {"bug error problem crash report log support feedback",
                     "chyba problém pád hlášení log podpora zpětná vazba"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"{gearshape} **Settings** → **General** → **Report a problem…** (on the computer also in the "
                     "**Help** menu) opens a form: describe what happened and what you did just before, and add your "
                     "e-mail address if you would like a reply. **Send** sends it; Enter only adds a new line.",
                     "{gearshape} **Nastavení** → **Obecné** → **Nahlásit problém…** (na počítači i v nabídce "
                     "**Nápověda**) otevře formulář: popište, co se stalo a co jste dělali těsně předtím, a chcete-li "
                     "odpověď, připojte svou e-mailovou adresu. **Odeslat** hlášení odešle; Enter jen přidá nový "
                     "řádek."}),
                HelpBlock::paragraph(
                    {"The report carries the application version, the system, the computer model, the sound card and "
                     "– when **Attach the playback log** is on – the end of the playback log. The form lists all of "
                     "it before sending. No music and no playlist is sent; the log may contain song titles.",
                     "Hlášení obsahuje verzi aplikace, systém, model počítače, zvukovou kartu a – když je zapnuté "
                     "**Přiložit protokol přehrávání** – konec protokolu přehrávání. Formulář to vše před odesláním "
                     "vypíše. Žádná hudba ani playlist se neposílají; protokol může obsahovat názvy skladeb."}),
                HelpBlock::paragraph(
                    {"After a crash, Cadenzio Orvo asks at the next start whether to send the crash record – "
                     "**Send**, **Always send** or **Don't send** – never during playback. With **Send crash reports "
                     "automatically** in {gearshape} **Settings** → **General** it sends the record without asking.",
                     "Po pádu se Cadenzio Orvo při dalším spuštění zeptá, zda odeslat záznam o pádu – **Odeslat**, "
                     "**Vždy odeslat** nebo **Neodesílat** – nikdy během přehrávání. Když v {gearshape} **Nastavení** "
                     "→ "
                     "**Obecné** zapnete **Odesílat hlášení o pádech automaticky**, odešle se záznam bez ptaní."}),
                HelpBlock::paragraph(
                    {"In the phone app, **Report a problem…** is in the menu under the device name at the top, or at "
                     "the bottom of the connection screen when no connection is made. Its report carries the "
                     "version, the system, the phone model and the state of the connection, and after a crash the "
                     "app asks in the same way.",
                     "V aplikaci v telefonu je **Nahlásit problém…** v nabídce pod názvem zařízení nahoře, nebo dole "
                     "na obrazovce připojení, když se spojení nenaváže. Hlášení obsahuje verzi, systém, model "
                     "telefonu a stav připojení a po pádu se aplikace zeptá stejně."}),
                HelpBlock::tip({"Some Linux desktops first show a crash window of their own (the distribution's crash "
                                "reporter); its report never reaches the developer. Cadenzio Orvo's own question "
                                "comes at the next start.",
                                "Některá prostředí Linuxu nejdřív ukážou vlastní okno o pádu (nástroj distribuce pro "
                                "hlášení pádů); jeho hlášení se k vývojáři nikdy nedostane. Vlastní dotaz Cadenzio "
                                "Orvo přijde při dalším spuštění."}),
                HelpBlock::tip({"The Android phone app looks for a new version by itself after its start and once a "
                                "day, offers it only while nothing plays, and **Download** opens it in the browser.",
                                "Aplikace pro telefony s Androidem hledá novou verzi sama po spuštění a jednou "
                                "denně, nabídne ji, jen když nic nehraje, a **Stáhnout** ji otevře v prohlížeči."}),
                HelpBlock::tip({"Without internet the report is not sent – the window says so and keeps the text, so "
                                "you can send it later.",
                                "Bez internetu se hlášení neodešle – okno to oznámí a text si ponechá, takže ho "
                                "můžete odeslat později."}),
            },
    };
    return topic;
}

// Describes the update as a chain of conditions. A check happens at start and once a day, but not
// while a song plays or is paused; a version that is found is offered only when nothing plays;
// installing needs a click, and the restart is asked for after the download. If the window was in
// the background when the version was found, the offer waits as a button in the top bar. The
// advice to save first follows from orvoPlaylists, where changes stay unsaved until Save is
// pressed, so the restart should not come with work still open.
const HelpTopic& orvoUpdates() {
    // The bold button names quote the update window and therefore keep its capital letters, and
    // the Czech text quotes the Czech buttons rather than translating the English ones freely. The
    // window's language is a special case: it changes only at the next start, so a reader who has
    // just switched the language may still see the old one. The list shown after an update is
    // described here for the computer, in orvoPlaylists for the iPad and in orvoPhone for the
    // phone app; the rule that it does not appear while a song plays is told here and in
    // orvoPhone.
    static const HelpTopic topic{
        .id = "orvo-updates",
        .symbol = "arrow.down.circle",
        .title = {"Updates (Linux)", "Aktualizace (Linux)"},
        .summary = {"Orvo on Linux finds a new version by itself – and never installs it while music plays.",
                    "Orvo na Linuxu najde novou verzi samo – a nikdy ji neinstaluje, když hraje hudba."},
        // The last word names the update mechanism: an appcast feed.
        .keywords = {"update new version check install download appcast",
                     "aktualizace nová verze zkontrolovat instalace stáhnout appcast"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"On the computer, Cadenzio Orvo looks for a new version on the developer's web site at start and "
                     "once a day. When one is available and nothing plays, a window shows what is new with the "
                     "buttons **Install Update**, **Remind Me Later** and **Skip This Version**; nothing is "
                     "installed without your click.",
                     "Na počítači hledá Cadenzio Orvo novou verzi na webu vývojáře při spuštění a jednou denně. Když "
                     "je k dispozici a nic nehraje, ukáže okno s novinkami a tlačítky **Nainstalovat aktualizaci**, "
                     "**Připomenout později** a **Přeskočit tuto verzi**; bez vašeho kliknutí se nic "
                     "nenainstaluje."}),
                HelpBlock::tip({"Updates never interrupt a show: while a song plays or is paused, nothing is looked "
                                "for or offered. A version found while the window was in the background waits as an "
                                "**Update** button in the top bar.",
                                "Aktualizace nikdy nepřeruší show: když skladba hraje nebo je pozastavená, nic se "
                                "nehledá ani nenabízí. Verze nalezená, když bylo okno v pozadí, čeká jako tlačítko "
                                "**Aktualizovat** v horní liště."}),
                HelpBlock::steps({
                    {"To check right now: **Help** menu → **Check for Updates…**, or {gearshape} → **General** → "
                     "**Updates** → **Check for Updates…**.",
                     "Chcete-li to zkontrolovat hned: nabídka **Nápověda** → **Vyhledat aktualizace…**, nebo "
                     "{gearshape} → **Obecné** → **Aktualizace** → **Vyhledat aktualizace…**."},
                    {"**Install Update** downloads the new version and then asks to restart Cadenzio Orvo. Save the "
                     "playlist first; after the restart the same playlist and settings are there.",
                     "**Nainstalovat aktualizaci** stáhne novou verzi a pak požádá o restart Cadenzio Orvo. Nejdřív "
                     "playlist uložte; po restartu tam bude stejný playlist i nastavení."},
                }),
                HelpBlock::paragraph(
                    {"The update window follows the language chosen in {gearshape} **Settings** → **General** → "
                     "**Language**; after a change it switches at the next start. Every update is signed, so only a "
                     "version from the developer is installed.",
                     "Okno aktualizace se řídí jazykem zvoleným v {gearshape} **Nastavení** → **Obecné** → "
                     "**Jazyk**; po změně se přepne při dalším spuštění. Každá aktualizace je podepsaná, takže se "
                     "nainstaluje jen verze od vývojáře."}),
                HelpBlock::paragraph({"The first start after an update shows a short list of what changed (**What's "
                                      "new**) with one **OK** button – once per version, and never while a song plays.",
                                      "První spuštění po aktualizaci ukáže krátký přehled změn (**Co je nového**) s "
                                      "jediným tlačítkem **OK** – jednou pro každou verzi a nikdy, když hraje "
                                      "skladba."}),
            },
    };
    return topic;
}

} // namespace

// Unlike the topic functions above, this one is a member of HelpCatalog, so code that includes the
// header can ask for this topic alone, without searching the list by id. Its name and return type
// must match the declaration there. Being declared in the class, it could stand anywhere in the
// source, whereas the functions in the unnamed namespace have to come before orvoTopics, which
// calls them by name. Moving it into that namespace would take it away from outside callers and
// break the build against the header.
const HelpTopic& HelpCatalog::orvoCrossfade() {
    // The chosen length is divided evenly between the two songs: 4 s means the last 2 s of one and
    // the first 2 s of the next, 1 s means half a second of each, and 10 s means 5 s of each. By
    // this description two songs of 200 and 180 s with a 4 s crossfade take 378 s, because 2 s are
    // heard together. Both the last song without loop and a song marked to stop play to the end
    // alone, since no next song follows them directly. Czech writes the half second as 0,5 s, with
    // a decimal comma.
    static const HelpTopic topic{
        .id = "orvo-crossfade",
        .symbol = "arrow.left.and.right.righttriangle.left.righttriangle.right",
        .title = {"Crossfade", "Prolínání"},
        .summary = {"In Full the end of one song blends into the start of the next.",
                    "Ve Full se konec jedné skladby prolne do začátku další."},
        .keywords = {"crossfade blend overlap transition fade in fade out",
                     "prolínání crossfade překryv přechod zesílení zeslabení"},
        .blocks =
            {
                HelpBlock::paragraph({"Choose the length next to {infinity}: **No crossfade**, **0.5 s**, **1 s** … "
                                      "**10 s**. It works in **Full** only.",
                                      "Délku zvolte vedle {infinity}: **Bez prolínání**, **0,5 s**, **1 s** … "
                                      "**10 s**. Funguje jen ve **Full**."}),
                HelpBlock::paragraph({"A crossfade of 4 s plays the last 2 s of one song together with the first 2 s "
                                      "of the next: one fades out while the other fades in, without a dip in loudness "
                                      "in the middle.",
                                      "Prolínání 4 s přehraje poslední 2 s jedné skladby společně s prvními 2 s "
                                      "další: jedna slábne, druhá sílí a hlasitost uprostřed nepoklesne."}),
                HelpBlock::paragraph(
                    {"On the tracks the crossfade shows as a yellow zone shaped like an X, with the falling and the "
                     "rising curve and their times. Before it, **Next song in …** counts down; during it, the old "
                     "track shows a second, dimmer playhead and **Ends in …**.",
                     "Na stopách se prolínání ukazuje jako žlutá oblast ve tvaru X s klesající a stoupající křivkou "
                     "a jejich časy. Před ním odpočítává **Další skladba za …**; během něj má stará stopa druhý, "
                     "slabší ukazatel přehrávání a nápis **Končí za …**."}),
                HelpBlock::tip({"The last song (without loop) and a song with **Stop after song** have no crossfade. "
                                "Stop or Pause during a crossfade silences both songs at once, and Fade out fades "
                                "both.",
                                "Poslední skladba (bez smyčky) a skladba se **Zastavit po skladbě** nemají "
                                "prolínání. Stop nebo pauza během prolínání umlčí obě skladby najednou a doznění "
                                "zeslabí obě."}),
            },
    };
    // A direct caller gets this static, while the list from orvoTopics holds a copy of it. The two
    // have equal contents but different addresses, so code that wants to find this topic in the
    // list should compare the id and not the pointer.
    return topic;
}

// The single place that decides which topics belong to the manual and in what order. To add one,
// write its function above and put a call at the wanted position; a function in the unnamed
// namespace that is not called here cannot be reached at all. The ids of the twelve topics are all
// different, and a new one should keep it so, since nothing in this function checks for
// duplicates. An entry listed twice would simply appear twice in the vector.
const std::vector<HelpTopic>& HelpCatalog::orvoTopics() {
    // The braced list is read left to right and row by row, so crossfade is sixth and loudness
    // seventh. Calling each function builds its static if that has not happened yet; a crossfade
    // topic already fetched earlier is just copied. The vector stores topics by value, so
    // HelpTopic has to be copyable, and each topic exists twice for the rest of the run: once in
    // its own function and once here. That copying happens on the first call only, because the
    // vector is itself a static.
    static const std::vector<HelpTopic> topics{
        orvoQuickStart(), orvoPlaylists(), orvoTracks(), orvoTransport(), orvoNextSong(), orvoCrossfade(),
        orvoLoudness(),   orvoOutput(),    orvoPhone(),  orvoKeys(),      orvoProblems(), orvoUpdates(),
    };
    // The vector is const and is not resized after construction, so references and pointers to its
    // elements stay usable for as long as the program runs normally. A caller that only reads
    // should bind the result to a reference, as assigning it to a plain vector would copy all
    // twelve topics again.
    return topics;
}

} // namespace cadenzio
