// The help of Cadenzio Orvo on Android tablets: eleven topics in display order,
// every text in English and Czech, with the tablet's gestures and places. The
// crossfade topic is the very one of the computer's help. Texts carry the help
// mark-up; titles, symbol labels and keys carry none.
#include "core/help/HelpCatalog.hpp"

namespace cadenzio {
namespace {

// The first entry of the Android list, so it has to be understood without the other topics. Its
// steps follow the order of the work: songs are added, then the output is chosen, then the mode,
// then play is tapped. Single and Full get one clause each here, while androidTransport() defines
// them, androidTracks() tells what a tap does in each and androidNextSong() what happens when a
// song ends. A change in how a mode behaves therefore has to be carried through these four topics,
// in both languages.
const HelpTopic& androidQuickStart() {
    // A function-local static is built at the first call and lives until the program ends, so its
    // strings and blocks are not allocated before the help is asked for. The language guarantees
    // that two threads arriving together still build it once. The designated initialisers have to
    // keep the order of the members in HelpTopic (id, symbol, title, summary, keywords, blocks);
    // swapping two of them does not compile. The text needs care rather than the structure: a
    // wrong word or a wrong symbol name compiles without complaint.
    static const HelpTopic topic{
        .id = "orvo-android-quick-start",
        .symbol = "bolt.fill",
        .title = {"Quick start", "Rychlý start"},
        .summary = {"From an empty playlist to music in the PA in a minute.",
                    "Od prázdného playlistu k hudbě v PA za minutu."},
        .keywords = {"begin first start import files formats wav aiff flac mp3 ogg sample rate usb",
                     "začátek první start import soubory formáty wav aiff flac mp3 ogg vzorkovací frekvence usb"},
        .blocks =
            {
                HelpBlock::paragraph({"Cadenzio Orvo plays music between sets, at the intro and for the walk-on: one "
                                      "playlist, a stereo output, every song evened out in loudness.",
                                      "Cadenzio Orvo pouští hudbu mezi sety, na úvod a k nástupu kapely: jeden "
                                      "playlist, stereo výstup a všechny skladby vyrovnané na stejnou hlasitost."}),
                HelpBlock::steps({
                    {"Tap {music.note.list} **Add songs** (or the box below the songs) and tap the songs you want – "
                     "from the tablet or a USB stick. Every file becomes one track.",
                     "Klepněte na {music.note.list} **Přidat skladby** (nebo na políčko pod skladbami) a klepnutím "
                     "vyberte požadované skladby – z tabletu nebo z USB disku. Z každého souboru bude jedna stopa."},
                    {"Open {gearshape} → **Audio** and choose the sound card and the pair of outputs (for example "
                     "1–2 or the USB return of the desk). Keep **Media volume** at 100 %.",
                     "Otevřete {gearshape} → **Audio** a vyberte zvukovou kartu a dvojici výstupů (například 1–2 "
                     "nebo USB kanály pultu). **Hlasitost médií** nechte na 100 %."},
                    {"Choose **Single** (after each song it moves to the next one and waits) or **Full** (plays the "
                     "whole playlist).",
                     "Zvolte **Single** (po každé skladbě přejde na další a počká) nebo **Full** (přehraje celý "
                     "playlist)."},
                    {"Tap {play.fill}. The output meters **L** and **R** on the right show the level that goes to "
                     "the desk.",
                     "Klepněte na {play.fill}. Měřiče výstupu **L** a **R** vpravo ukazují úroveň, která jde do "
                     "pultu."},
                }),
                HelpBlock::paragraph(
                    {"On Android, Cadenzio Orvo takes WAV, AIFF, FLAC, MP3 and Ogg, in mono or stereo, at any sample "
                     "rate and bit depth. The songs are copied into the playlist unchanged and converted to the "
                     "sound card's rate when they load.",
                     "Na Androidu přijímá Cadenzio Orvo WAV, AIFF, FLAC, MP3 a Ogg, mono i stereo, s libovolnou "
                     "vzorkovací frekvencí a bitovou hloubkou. Skladby se do playlistu zkopírují beze změny a při "
                     "načtení se převedou na frekvenci zvukové karty."}),
                HelpBlock::warning(
                    {"On Android, M4A (AAC) files and the sound of videos cannot be added yet – the skipped files are "
                     "named – and neither can protected songs from streaming services. Convert such files first, or "
                     "add them on a computer or an iPad.",
                     "Na Androidu zatím nelze přidat soubory M4A (AAC) ani zvuk z videí – vynechané soubory se "
                     "vypíšou – a ani chráněné skladby ze streamovacích služeb. Takové soubory nejdřív převeďte, nebo "
                     "je přidejte na počítači či iPadu."}),
                HelpBlock::paragraph({"At the top the playlist, mode, crossfade and loudness; below them playback with "
                                      "the times, trim and output meters; then the tracks.",
                                      "Nahoře playlist, režim, prolínání a hlasitost; pod tím přehrávání s časy, "
                                      "trimem a metry výstupu; dole stopy."}),
                HelpBlock::tip({"The files are copied into the playlist, so it keeps playing even after you pull out "
                                "the USB stick. Orvo is always landscape.",
                                "Soubory se do playlistu kopírují, takže hraje dál, i když vytáhnete USB disk. Orvo "
                                "je vždy na šířku."}),
            },
    };
    // Hands out the stored topic itself, without copying its strings and blocks. Being const, it
    // cannot be altered by a caller, so later calls return the same text.
    return topic;
}

// Explains the playlist file from the buttons inwards: the four file actions first, then what one
// file holds, then the folder browser, and after it the access steps and the USB stick, which make
// sense once the browser's places are known. Save as and Add songs are described as uses of that
// same browser, so a change to the browser touches several blocks here. The questions about
// unsaved changes and about playback stand in separate blocks because they are separate
// conditions: a playlist without changes still asks while a song is playing.
const HelpTopic& androidPlaylists() {
    // Two strings in one pair of braces make one HelpText, English first and Czech second. Both
    // are plain strings, so the compiler accepts them the wrong way round, and text() would then
    // give Czech readers the English. Leaving one out does not compile, since the constructor
    // takes exactly two. A long text is cut into adjacent literals that are joined with nothing
    // between them, so a piece that ends between two words has to carry the space itself: without
    // it, "copies of all songs and " and "their settings" would read "andtheir".
    static const HelpTopic topic{
        .id = "orvo-android-playlists",
        .symbol = "folder",
        .title = {"Playlists and files", "Playlisty a soubory"},
        .summary = {"New, open and save a playlist – it is one file with all the songs.",
                    "Nový, otevřít a uložit playlist – je to jeden soubor se všemi skladbami."},
        .keywords = {"new open save file cadenzioorvo copy usb stick download folder access back android",
                     "nový otevřít uložit soubor cadenzioorvo kopie usb disk stažené složka přístup zpět android"},
        .blocks =
            {
                HelpBlock::icons({
                    {"doc.badge.plus",
                     {"New playlist", "Nový playlist"},
                     {"Starts an empty playlist. An unsaved playlist asks first whether to save it.",
                      "Začne prázdný playlist. Neuložený se nejdřív zeptá, jestli ho uložit."}},
                    {"folder",
                     {"Open playlist", "Otevřít playlist"},
                     {"Lists the playlists Orvo already has – one tap opens one, **Cancel** goes back.",
                      "Ukáže playlisty, které už Orvo má – klepnutím jeden otevřete, **Zrušit** vás vrátí zpět."}},
                    {"square.and.arrow.down",
                     {"Save", "Uložit"},
                     {"Saves the playlist. The first time it asks for a name.",
                      "Uloží playlist. Poprvé se zeptá na název."}},
                    {"square.and.arrow.down.on.square",
                     {"Save as", "Uložit jako"},
                     {"Saves a copy under a new name and in any folder (also on a USB stick) and continues with it.",
                      "Uloží kopii pod novým názvem do libovolné složky (i na USB disk) a dál pracuje s ní."}},
                }),
                HelpBlock::paragraph({"A playlist is one protected **.cadenzioorvo** file with copies of all songs and "
                                      "their settings. It plays the same on another tablet, an iPad or a computer.",
                                      "Playlist je jeden chráněný soubor **.cadenzioorvo** s kopiemi všech skladeb a "
                                      "jejich nastavení. Na jiném tabletu, iPadu nebo počítači hraje stejně."}),
                HelpBlock::paragraph(
                    {"**From a USB stick or another folder…** opens Orvo's own folder browser: the places (**Tablet**, "
                     "**Download**, **Music**, **Documents** and a USB stick) stand above the folders and playlists. "
                     "**Back** goes one folder up, **Close** returns, and the browser opens again where you left it.",
                     "**Z USB disku nebo jiné složky…** otevře vlastní prohlížeč složek Orvo: místa (**Tablet**, "
                     "**Stažené**, **Hudba**, **Dokumenty** a USB disk) jsou nad složkami a playlisty. **Zpět** "
                     "přejde o složku výš, **Zavřít** se vrátí a příště se prohlížeč otevře tam, kde jste "
                     "skončili."}),
                HelpBlock::steps({
                    {"The first time Orvo asks for access to files: tap **Allow access to files…**.",
                     "Poprvé Orvo požádá o přístup k souborům: klepněte na **Povolit přístup k souborům…**."},
                    {"In Android's settings turn on Cadenzio Orvo and come back – once only.",
                     "V nastavení Androidu zapněte Cadenzio Orvo a vraťte se zpět – jen jednou."},
                }),
                HelpBlock::paragraph(
                    {"A USB stick appears among the places once it is plugged in. The first tap asks the system for "
                     "access, which is then remembered. Its size and free space are shown, files that cannot be used "
                     "are grey, and saving stops with **Not enough space on the disk** when the playlist does not "
                     "fit.",
                     "USB disk se po připojení objeví mezi místy. První klepnutí požádá systém o přístup, který se "
                     "pak pamatuje. Zobrazí se jeho velikost a volné místo, soubory, které nelze použít, jsou šedé, "
                     "a když se playlist nevejde, ukládání skončí hlášením **Na disku není dost místa**."}),
                HelpBlock::paragraph({"**Save as** and **Add songs** use the same browser: for saving, a name field "
                                      "with **Save**; for adding, tick the songs and tap **Add songs (n)**.",
                                      "**Uložit jako** a **Přidat skladby** používají stejný prohlížeč: pro uložení "
                                      "pole pro název s tlačítkem **Uložit**, pro přidání zaškrtněte skladby a "
                                      "klepněte na **Přidat skladby (n)**."}),
                HelpBlock::paragraph(
                    {"Orvo keeps a copy of every playlist it has opened, so a playlist opens even without its source "
                     "file. **Save** writes both the copy and the source file. A playlist file from mail or a file "
                     "manager opens directly.",
                     "Orvo si uchovává kopii každého otevřeného playlistu, takže se playlist otevře i bez svého "
                     "zdrojového souboru. **Uložit** zapíše kopii i zdrojový soubor. Soubor playlistu z e-mailu nebo "
                     "ze správce souborů se otevře přímo."}),
                HelpBlock::tip({"Android's **Back** gesture goes one folder up in the browser and otherwise only "
                                "closes an open panel – it never closes Orvo or stops the music.",
                                "Gesto **Zpět** v Androidu přejde v prohlížeči o složku výš a jinak jen zavře "
                                "otevřený panel – nikdy nezavře Orvo ani nezastaví hudbu."}),
                HelpBlock::paragraph(
                    {"Changes stay unsaved until you tap **Save**; an orange **Unsaved** badge shows "
                     "it. A new or another playlist with unsaved changes asks **Save**, **Don't Save** "
                     "or **Cancel**.",
                     "Změny zůstanou neuložené, dokud neklepnete na **Uložit**; ukazuje to oranžový "
                     "štítek **Neuloženo**. Nový nebo jiný playlist se při neuložených změnách "
                     "zeptá: **Uložit**, **Neukládat** nebo **Zrušit**."}),
                HelpBlock::warning({"During playback a new or another playlist asks first, and removing a song always "
                                    "asks. Closing Orvo from the recent apps loses unsaved changes.",
                                    "Během přehrávání se nový nebo jiný playlist nejdřív zeptá a odebrání skladby se "
                                    "zeptá vždy. Zavřením Orvo ze seznamu posledních aplikací se neuložené změny "
                                    "ztratí."}),
                HelpBlock::paragraph(
                    {"After start the last used playlist opens.", "Po spuštění se otevře naposledy použitý playlist."}),
                HelpBlock::tip({"**Saving…** at the bottom shows that the playlist is being written; you can keep "
                                "playing. Don't pull out the USB stick until it disappears.",
                                "**Ukládání…** dole ukazuje, že se playlist zapisuje; můžete dál hrát. USB disk "
                                "nevytahujte, dokud nápis nezmizí."}),
            },
    };
    // The reference stays valid for the rest of the run, yet orvoAndroidTopics() stores a copy of
    // what it refers to. Code that looks for this topic in the list has to compare identifiers,
    // since the two addresses differ.
    return topic;
}

// Walks over a track from its header to its waveform and then to volume and order. The same
// gesture means different things in different places, which is why the blocks name the place as
// well as the gesture: a long press on the header opens the menu, on a fade handle it asks for a
// length, and on the volume ball it opens the large fader. One rule recurs in three blocks and has
// to stay the same in them: the playing song cannot be skipped, selected for removal or moved.
const HelpTopic& androidTracks() {
    // The English word "trim" has two meanings in this help. Here it is the cutting of a song's
    // start and end, in androidOutput() it is the level of the whole output, and both keyword
    // lists contain it, so an English search for it can lead to either topic. Czech keeps the two
    // apart: "oříznutí" and "ořez" here, "trim" there. Using "trim" in the Czech texts of this
    // topic would blur a distinction that the Czech reader now has, so the two languages are not
    // to be levelled word for word.
    static const HelpTopic topic{
        .id = "orvo-android-tracks",
        .symbol = "waveform",
        .title = {"Tracks: volume, trim, name", "Stopy: hlasitost, oříznutí, název"},
        .summary = {"Every song is a track with its own volume and trimmed start and end.",
                    "Každá skladba je stopa s vlastní hlasitostí a oříznutým začátkem a koncem."},
        .keywords = {"trim cut start end fade fade-in fade-out volume fader rename skip eye reorder hold menu file "
                     "name",
                     "oříznutí ořez začátek konec nájezd doznění hlasitost fader přejmenovat vynechat oko pořadí "
                     "podržet nabídka název souboru"},
        .blocks =
            {
                HelpBlock::paragraph({"**Header of the track:** number, name, length with the loudness correction, "
                                      "the eye and the volume ball.",
                                      "**Záhlaví stopy:** číslo, název, délka s korekcí hlasitosti, oko a kulička "
                                      "hlasitosti."}),
                HelpBlock::icons({
                    {"play.fill",
                     {"Track number", "Číslo stopy"},
                     {"In **Full** a tap plays the song right away. In **Single** it only selects it and waits for "
                      "Play; while a song is playing it chooses it as the next one. A double tap always plays it.",
                      "Ve **Full** klepnutí skladbu hned pustí. V **Single** ji jen vybere a čeká na Přehrát; když "
                      "něco hraje, předvolí ji jako další. Dvojité klepnutí ji pustí vždy."}},
                    {"eye",
                     {"Skip the song", "Vynechat skladbu"},
                     {"The song stays in the playlist but is skipped. The track turns grey and the eye red. Tap again "
                      "to put it back. The playing song cannot be skipped.",
                      "Skladba zůstane v playlistu, ale přeskočí se. Stopa zešedne a oko zčervená. Dalším klepnutím "
                      "ji vrátíte. Hraná skladba se vynechat nedá."}},
                }),
                HelpBlock::paragraph({"**Hold a finger on a song** (on its header) for the menu: **Play now**, "
                                      "**Rename**, **Skip the song in this set**, **Show tags…** and **Remove from the "
                                      "playlist**.",
                                      "**Podržte prst na skladbě** (na jejím záhlaví) a otevře se nabídka: **Přehrát "
                                      "hned**, **Přejmenovat**, **Vynechat skladbu v tomto setu**, **Zobrazit "
                                      "tagy…** a **Odebrat z playlistu**."}),
                HelpBlock::paragraph(
                    {"**Select songs** in the top bar lets you tick several songs (or **Select all**) and remove them "
                     "with one question. **Done** or Android's **Back** leaves; meanwhile the controls are locked and "
                     "the playing song cannot be selected.",
                     "**Vybrat skladby** v horní liště umožní zaškrtnout několik skladeb (nebo **Vybrat vše**) a "
                     "odebrat je jediným dotazem. **Hotovo** nebo **Zpět** v Androidu výběr ukončí; ovládání je "
                     "mezitím zamčené a hrající skladbu vybrat nelze."}),
                HelpBlock::paragraph(
                    {"The artist and title from the file's tags appear under the song name unless they repeat it. "
                     "**Show tags…** in the song menu lists all tags; the list scrolls, and a tap outside closes it.",
                     "Interpret a název z tagů souboru se zobrazí pod názvem skladby, pokud ho neopakují. **Zobrazit "
                     "tagy…** v nabídce skladby vypíše všechny tagy; seznam se dá posouvat a klepnutí mimo něj ho "
                     "zavře."}),
                HelpBlock::paragraph({"Rename a song by a double tap on its name or with **Rename** in the menu. The "
                                      "file name with its extension stays at the top left of the waveform.",
                                      "Skladbu přejmenujete dvojitým klepnutím na název nebo položkou **Přejmenovat** "
                                      "v nabídce. Název souboru s příponou zůstane vlevo nahoře ve vlnovém "
                                      "průběhu."}),
                HelpBlock::paragraph({"The waveform shows the peaks as a light outline and the average loudness (RMS) "
                                      "as a solid area.",
                                      "Vlnový průběh ukazuje špičky jako světlý obrys a průměrnou hlasitost (RMS) "
                                      "jako plnou plochu."}),
                HelpBlock::paragraph({"The green handle at the bottom left trims the start, the yellow one at the "
                                      "bottom right the end. While you drag, the start time and the trimmed length "
                                      "are shown.",
                                      "Zelený úchyt vlevo dole ořízne začátek, žlutý vpravo dole konec. Během tažení "
                                      "se ukazuje čas začátku a délka po oříznutí."}),
                HelpBlock::paragraph(
                    {"The two white handles at the top of the trim lines set the fade-in and the fade-out. A long "
                     "press on a handle lets you type the length (0 = off), with **Apply to all songs**; dragging "
                     "the handle back to the trim line switches the fade off.",
                     "Dva bílé úchyty nahoře na čarách ořezu nastavují nájezd a doznění. Dlouhým stiskem úchytu "
                     "zadáte délku (0 = vypnuto), s tlačítkem **Použít na všechny skladby**; tažením úchytu zpět na "
                     "čáru ořezu nájezd nebo doznění vypnete."}),
                HelpBlock::paragraph({"**Playback position:** in the playing song, drag the **orange** line or tap "
                                      "anywhere in its waveform – playback jumps there, within the trim.",
                                      "**Pozice přehrávání:** v hrající skladbě táhněte **oranžovou** čáru nebo "
                                      "klepněte kamkoli do jejího vlnového průběhu – přehrávání tam skočí, v rámci "
                                      "ořezu."}),
                HelpBlock::paragraph({"The song's volume is a ball that moves only as far as your finger. A long press "
                                      "opens the large fader with −1 dB, +1 dB, 0 dB and −∞; a tap outside closes it.",
                                      "Hlasitost skladby ovládá kulička, která se posune jen tak daleko jako prst. "
                                      "Dlouhý stisk otevře velký fader s tlačítky −1 dB, +1 dB, 0 dB a −∞; klepnutí "
                                      "mimo něj ho zavře."}),
                HelpBlock::paragraph({"**Order:** drag a song by the handle {line.3.horizontal} on the left of its "
                                      "header (the song that is playing stays put). Tap the box below the songs to "
                                      "add more.",
                                      "**Pořadí:** táhněte skladbu za úchyt {line.3.horizontal} vlevo v jejím "
                                      "záhlaví (hrající skladba zůstane na místě). Klepnutím na políčko pod skladbami "
                                      "přidáte další."}),
                HelpBlock::paragraph({"The list follows playback and keeps the playing and the next song in view; it "
                                      "waits while you scroll or drag.",
                                      "Seznam sleduje přehrávání a drží hrající i další skladbu na očích; když "
                                      "posouváte nebo táhnete, počká."}),
                HelpBlock::tip({"The list follows playback: the playing and the next song always stay in view.",
                                "Seznam sleduje přehrávání: hrající i další skladba zůstávají vždy na očích."}),
            },
    };
    // Its identifier belongs to the Android help alone; a topic with the same subject but other
    // gestures needs an identifier of its own if the two are ever to stand in one list.
    return topic;
}

// Defines Single, Full and the loop, on which the topic of the next song builds. The loop is tied
// to Full here, and the stop after a song is tied to Full in androidNextSong(), so the two limits
// are found in different places. The row for the stop keeps to one sentence and sends the reader
// on by quoting that topic's title in bold. The quotation is ordinary text and follows nothing: if
// the title "Next song and stop" or its Czech form is changed there, it has to be changed here as
// well.
const HelpTopic& androidTransport() {
    // Symbol names occur here in two forms. An icon row starts with the bare name, "play.fill",
    // while running text puts the name in braces, "{play.fill}"; braces in the first place would
    // become part of the name. Either way the name is just a string, so a typing error compiles,
    // and HelpSymbolIcons::themeIconName() returns none for a name that its table lacks. A row
    // then needs two more texts in a fixed order, the label and the description. The label stays
    // without mark-up, whereas the description may use it, as the bold title in the row for the
    // stop shows.
    static const HelpTopic topic{
        .id = "orvo-android-transport",
        .symbol = "play.circle",
        .title = {"Playback and modes", "Přehrávání a režimy"},
        .summary = {"Single or Full, loop, the transport buttons and the times.",
                    "Single nebo Full, smyčka, tlačítka přehrávání a časy."},
        .keywords = {"single full loop play pause stop fade out next previous time countdown",
                     "single full smyčka play pauza stop fade out další předchozí čas odpočet"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"**Single** waits at the start of the next song after each song ({play.fill} starts it), "
                     "**Full** plays the whole playlist, and the loop (in **Full** only) starts again from the first "
                     "song after the last one.",
                     "**Single** po každé skladbě počká na začátku další ({play.fill} ji spustí), **Full** přehraje "
                     "celý playlist a smyčka (jen ve **Full**) po poslední skladbě začne znovu od první."}),
                HelpBlock::icons({
                    {"backward.end.fill",
                     {"Previous", "Předchozí"},
                     {"Back to the start of the song; after the first 2 s of playback to the previous song.",
                      "Na začátek skladby; po prvních 2 s přehrávání na předchozí skladbu."}},
                    {"play.fill", {"Play / Pause", "Play / Pauza"}, {"Starts or pauses.", "Spustí nebo pozastaví."}},
                    {"stop.fill",
                     {"Stop", "Stop"},
                     {"Stops and goes back to the start of the song.", "Zastaví a vrátí se na začátek skladby."}},
                    {"chart.line.downtrend.xyaxis",
                     {"Fade out", "Fade out"},
                     {"Fades the music out smoothly in 3 s and stops.", "Plynule zeslabí hudbu za 3 s a zastaví."}},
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
                    {"The song time counts up and the playlist time counts down, and each shows its total in grey. "
                     "Tap a time to switch the direction. The playlist time includes crossfades, the chosen next "
                     "song and the stop after a song.",
                     "Čas skladby běží dopředu a čas playlistu odpočítává; každý šedě ukazuje i celkovou délku. "
                     "Klepnutím na čas přepnete směr. Čas playlistu počítá s prolínáním, s předvolenou další "
                     "skladbou i se zastavením po skladbě."}),
            },
    };
    // The rows are kept in the order written above, so moving a button's row changes the order in
    // which the topic holds it. No other function here depends on that order.
    return topic;
}

// Treats the choice of the next song as one state that several actions use. Suppose song 3 is
// playing and song 7 is chosen: Enter jumps to 7 at once; left alone, song 3 plays out, and then
// Full goes over to 7 with the crossfade, while Single moves to 7 and waits at its start. Going
// back to song 3 cancels the choice. Skipped songs are not offered, so with song 4 skipped, one
// step down from song 3 lands on 5. The stop is explained last because the place where it falls
// depends on this choice.
const HelpTopic& androidNextSong() {
    // The keywords add words that a reader may think of but the visible text does not use. "walk
    // on", with "příchod kapely" in Czech, is one of them: the topic tells where the music stops
    // without saying that a band comes on stage at that point. Such a word can be found through
    // the keywords alone, so it should not be dropped as being unused in the text. The two keyword
    // lists are separate and need not match word for word; each should hold what a speaker of that
    // language would type, in lower case and separated by spaces.
    static const HelpTopic topic{
        .id = "orvo-android-next-song",
        .symbol = "arrow.up.arrow.down",
        .title = {"Next song and stop", "Další skladba a zastavení"},
        .summary = {"Choose what comes next, and where the music stops.",
                    "Vyberte, co přijde dál, a kde se hudba zastaví."},
        .keywords = {"arrows pad choose next song enter jump stop after song walk on",
                     "šipky ovladač předvolba další skladba enter skok zastavit po skladbě příchod kapely"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"Choose the next song by tapping its number in **Single**, or with the arrows of the round "
                     "on-screen pad – also during playback. Skipped songs are passed over, and going back to the "
                     "playing song cancels the choice.",
                     "Další skladbu předvolíte klepnutím na její číslo v režimu **Single** nebo šipkami kruhového "
                     "ovladače na obrazovce – i během přehrávání. Vynechané skladby se přeskakují a návrat na "
                     "hrající skladbu volbu zruší."}),
                HelpBlock::steps({
                    {"**Enter** on the pad jumps to the chosen song now (during playback it plays at once, otherwise "
                     "it gets ready).",
                     "**Enter** na ovladači skočí na předvolenou skladbu hned (během přehrávání začne hrát okamžitě, "
                     "jinak se připraví)."},
                    {"When the playing song ends, **Full** goes to the chosen song (with the crossfade), **Single** "
                     "moves to it and waits at its start – {play.fill} plays it.",
                     "Když hrající skladba skončí, **Full** přejde na předvolenou skladbu (s prolínáním), **Single** "
                     "se na ni přesune a počká na jejím začátku – {play.fill} ji spustí."},
                }),
                HelpBlock::paragraph({"**Stop after song** (in **Full** only) lets the song end without a crossfade "
                                      "and stops at the start of the next song; {play.fill} then starts it.",
                                      "**Zastavit po skladbě** (jen ve **Full**) nechá skladbu dohrát bez prolínání a "
                                      "zastaví na začátku další skladby; {play.fill} ji pak spustí."}),
                HelpBlock::paragraph({"The stop falls after the playing song, or after the chosen song, which is "
                                      "marked by a red square and a red line. The button turns red; another tap "
                                      "cancels the stop.",
                                      "Zastaví se po hrající skladbě, nebo po předvolené skladbě, kterou označí "
                                      "červený čtvereček a červená čára. Tlačítko zčervená; dalším klepnutím "
                                      "zastavení zrušíte."}),
            },
    };
    // The title set above is quoted by androidTransport(), which makes it the one title in these
    // functions that cannot be changed on its own.
    return topic;
}

// Describes a correction with two limits, which a small example makes clear. With the target at
// −16 LUFS, a song measured at −20 needs +4 dB. If its highest peak lies at −6 dBFS, it rises to
// −2 and the full +4 dB fits. If the peak lies at −3 dBFS, +4 dB would take it to +1, so the
// ceiling of −1 dBFS leaves room for about +2 dB, and the value is shown in orange instead of
// yellow. A very quiet song at −30 would need +14 dB and meets the other limit, +12 dB.
const HelpTopic& androidLoudness() {
    // The targets, the peak ceiling and the largest gain are written out as text, once in English
    // and once in Czech. Nothing here connects them with the code that measures and corrects
    // songs, so a new limit has to be entered by hand in both languages or the help will
    // contradict the program. The +12 dB in the warning is the most that one song is raised; the
    // +12 dB in androidOutput() is the upper end of the output trim. They are equal in number but
    // independent, and a change to one is no reason to change the other.
    static const HelpTopic topic{
        .id = "orvo-android-loudness",
        .symbol = "speaker.wave.2",
        .title = {"Even out loudness (LUFS)", "Vyrovnání hlasitosti (LUFS)"},
        .summary = {"All songs equally loud, without touching the fader between them.",
                    "Všechny skladby stejně hlasité, bez sahání na fader mezi nimi."},
        .keywords = {"lufs loudness normalize level target peak quiet loud",
                     "lufs hlasitost normalizace úroveň cíl špička tichá hlasitá"},
        .blocks =
            {
                HelpBlock::paragraph({"Every song is measured after it is added. With **Even out loudness** on, each "
                                      "song gets its own correction, shown in yellow dB next to its length.",
                                      "Každá skladba se po přidání změří. Když je **Vyrovnat hlasitost** zapnuté, "
                                      "dostane každá skladba vlastní korekci, zobrazenou žlutě v dB vedle její "
                                      "délky."}),
                HelpBlock::paragraph({"**Even out loudness** is off in a new playlist; the switch and the target are "
                                      "saved with the playlist.",
                                      "V novém playlistu je **Vyrovnat hlasitost** vypnuté; přepínač i cíl se ukládají "
                                      "s playlistem."}),
                HelpBlock::paragraph({"**Target** (tap the LUFS value in the bar): −14 LUFS is as loud as streaming "
                                      "services, **−16** suits most venues, −20 and −23 are for theatre and "
                                      "conferences.",
                                      "**Cíl** (klepněte na hodnotu LUFS v liště): −14 LUFS je hlasitost "
                                      "streamovacích služeb, **−16** vyhovuje většině sálů, −20 a −23 jsou pro "
                                      "divadlo a konference."}),
                HelpBlock::warning({"Peaks stay below −1 dBFS and a song is raised by at most +12 dB; a correction "
                                    "limited by a peak shows in orange.",
                                    "Špičky zůstanou pod −1 dBFS a skladba se zesílí nejvýš o +12 dB; korekce "
                                    "omezená špičkou se zobrazí oranžově."}),
            },
    };
    // What is returned holds both languages together. A change of the interface language needs no
    // rebuilding of the topic, because HelpText::resolved() picks the string when a view asks for
    // it.
    return topic;
}

// Follows the sound outwards: the card and the pair of outputs, then the buffer and the media
// volume, then the trim, and finally the meters that show the result. A USB card is used directly
// and the tablet's volume buttons do not affect it, so the advice about the media volume matters
// for the tablet's other outputs; androidQuickStart() gives the same 100 % as a general step. The
// colour limits of the meters work like this: a peak of −15 dBFS is green, −6 is yellow and −1 is
// red, while the dot for clipping is a separate sign.
const HelpTopic& androidOutput() {
    // The language and the theme are described in the last block although neither the title nor
    // the summary mentions them. The keywords "theme light dark", and "vzhled světlý tmavý" in
    // Czech, are what leads a search here, so they have to stay as long as that block does, and to
    // move with it if it goes to another topic. Several texts begin with "{gearshape}" directly
    // after the opening quotation mark. Those braces are help mark-up inside the string and have
    // nothing to do with the braces around it that build the HelpText, so the two kinds must not
    // be balanced against each other.
    static const HelpTopic topic{
        .id = "orvo-android-output",
        .symbol = "slider.vertical.3",
        .title = {"Output: sound card, trim, meters", "Výstup: karta, trim a metry"},
        .summary = {"Where the music goes and how loud it leaves the tablet.",
                    "Kam hudba jde a jak hlasitě odchází z tabletu."},
        .keywords = {"sound card outputs usb desk trim meter dbfs clip settings audio buffer media volume theme light "
                     "dark",
                     "zvuková karta výstupy usb pult trim metr dbfs klip nastavení audio buffer hlasitost médií "
                     "vzhled světlý tmavý"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"{gearshape} **Settings** → **Audio** – or a tap on the sound card at the top right – shows the "
                     "card and the output patch with meters. A dot shows green while the card plays and red while it "
                     "is missing; changes during playback ask first.",
                     "{gearshape} **Nastavení** → **Audio** – nebo klepnutí na zvukovou kartu vpravo nahoře – ukáže "
                     "kartu a přiřazení výstupů s měřiči. Tečka svítí zeleně, když karta hraje, a červeně, když "
                     "chybí; změny během přehrávání se nejdřív zeptají."}),
                HelpBlock::paragraph(
                    {"A USB sound card or desk is used directly once the system has asked for permission the first "
                     "time. It is listed with **(USB)** and all its outputs, remembered, and taken again when it is "
                     "plugged back in; the tablet's volume buttons do not affect it. The card and the patch belong to "
                     "the playlist. On a desk, left goes to the first patched output and right to the second – link "
                     "the two channels and pan them hard left and right.",
                     "USB zvuková karta nebo pult se použije přímo, jakmile systém poprvé požádá o povolení. V "
                     "seznamu je označená **(USB)** se všemi výstupy, zapamatuje se a po opětovném připojení se "
                     "použije znovu; tlačítka hlasitosti tabletu na ni nemají vliv. Karta i přiřazení výstupů patří "
                     "k playlistu. Na pultu jde levý kanál na první přiřazený výstup a pravý na druhý – oba kanály "
                     "propojte a panorámujte úplně doleva a doprava."}),
                HelpBlock::paragraph({"A bigger **Buffer** is safer, a smaller one reacts faster. Keep the media "
                                      "volume at 100 % – **Set to full** does it.",
                                      "Větší **Buffer** je bezpečnější, menší reaguje rychleji. Hlasitost médií "
                                      "nechte na 100 % – zařídí to **Nastavit na maximum**."}),
                HelpBlock::paragraph({"**Trim** (the vertical ball fader left of the meters) sets the level of the "
                                      "whole output: −24 to +12 dB. Drag the ball; **hold a finger on it** for the "
                                      "large fader.",
                                      "**Trim** (svislý fader s kuličkou vlevo od měřičů) nastavuje úroveň celého "
                                      "výstupu: −24 až +12 dB. Táhněte kuličku; **podržením prstu na ní** otevřete "
                                      "velký fader."}),
                HelpBlock::paragraph({"The **L** and **R** meters show the output peaks in dBFS: green up to −12, "
                                      "yellow up to −3, red above; the dot at the top lights up on clipping.",
                                      "Měřiče **L** a **R** ukazují špičky výstupu v dBFS: zeleně do −12, žlutě do "
                                      "−3, výš červeně; tečka nahoře se rozsvítí při přebuzení."}),
                HelpBlock::paragraph({"{gearshape} **Settings** → **General** holds the language and the theme, "
                                      "**Dark** or **Light**.",
                                      "{gearshape} **Nastavení** → **Obecné** obsahuje jazyk a vzhled, **Tmavý** nebo "
                                      "**Světlý**."}),
            },
    };
    // The first paragraph above gives the way to the settings in the form the other topics use,
    // symbol, then bold names joined by arrows. Keeping to that form lets a renamed settings page
    // be found by one text search.
    return topic;
}

// The order of the three steps is a real dependency: the PIN appears on the tablet once control is
// allowed there, and the phone asks for it afterwards. Later connections do without it, which
// explains the last tip, where a new PIN keeps new phones out but leaves paired ones connected.
// The text on moving playback sets two bounds, the trimmed part and one second before its end: in
// a song whose trimmed part ends at 3:00, the furthest jump lands at 2:59. The required tablet
// version is fixed text and does not follow the program's own version.
const HelpTopic& androidPhone() {
    // Some names are the same in both languages and others are not, and a new text should keep to
    // that split. The names of the applications, as well as Single, Full, Trim, Buffer and Enter,
    // are left as they are in Czech, while the labels of switches and buttons are translated: "New
    // PIN" becomes "Nový PIN". Labels in bold are quotations of what the reader is to look for on
    // the screen, so they should follow the interface's wording in each language and not be
    // rephrased for style.
    static const HelpTopic topic{
        .id = "orvo-android-phone",
        .symbol = "iphone",
        .title = {"Control from the phone", "Ovládání z telefonu"},
        .summary = {"Cadenzio Orvo Remote on an Android phone or iPhone controls playback over Wi-Fi.",
                    "Cadenzio Orvo Remote na telefonu s Androidem nebo na iPhonu ovládá přehrávání přes Wi-Fi."},
        .keywords = {"phone android iphone apk remote wifi hotspot pin pairing",
                     "telefon android iphone apk dálkové ovládání wifi hotspot pin spárování"},
        .blocks =
            {
                HelpBlock::paragraph({"The phone app is installed from an APK file on Android and from the App Store "
                                      "on the iPhone; both work the same.",
                                      "Aplikace do telefonu se na Androidu instaluje ze souboru APK a na iPhonu z App "
                                      "Storu; obě fungují stejně."}),
                HelpBlock::steps({
                    {"On the tablet open {gearshape} → **Phone** and turn on **Allow control from the phone**. The "
                     "PIN is shown there.",
                     "Na tabletu otevřete {gearshape} → **Telefon** a zapněte **Povolit ovládání z telefonu**. "
                     "Zobrazí se tam PIN."},
                    {"On the phone open **Cadenzio Orvo Remote** (on the home screen **Orvo Remote**), type the PIN "
                     "and choose the tablet. Phone and tablet must be on the same Wi-Fi.",
                     "V telefonu otevřete **Cadenzio Orvo Remote** (na ploše **Orvo Remote**), zadejte PIN a "
                     "vyberte tablet. Telefon a tablet musí být ve stejné Wi-Fi."},
                    {"The phone remembers the tablet – next time it connects without the PIN, also after a Wi-Fi "
                     "dropout.",
                     "Telefon si tablet zapamatuje – příště se připojí bez PINu, i po výpadku Wi-Fi."},
                }),
                HelpBlock::paragraph({"The phone shows the same playlist and times and controls only playback; volume, "
                                      "trim, loudness and crossfade stay on the tablet. Its list follows playback.",
                                      "Telefon ukazuje stejný playlist a časy a ovládá jen přehrávání; hlasitost, "
                                      "ořez, vyrovnání hlasitosti a prolínání zůstávají na tabletu. Seznam v "
                                      "telefonu sleduje přehrávání."}),
                HelpBlock::paragraph(
                    {"Drag a finger along the line under the times on the phone to move playback: it jumps when you "
                     "lift the finger, inside the trimmed part and at least one second before its end. This needs "
                     "version 0.47.0 or newer on the tablet.",
                     "Tažením prstu po čáře pod časy v telefonu posunete přehrávání: skočí, když prst zvednete, "
                     "uvnitř oříznuté části a nejméně sekundu před jejím koncem. Vyžaduje verzi 0.47.0 nebo novější "
                     "na tabletu."}),
                HelpBlock::paragraph(
                    {"A long press on a song on the phone offers **Stop after this song**, **Choose as "
                     "the next song** and **Skip the song in this set**.",
                     "Dlouhý stisk skladby v telefonu nabídne **Zastavit po této skladbě**, **Vybrat "
                     "jako další skladbu** a **Vynechat skladbu v tomto setu**."}),
                HelpBlock::paragraph({"With several devices running Cadenzio Orvo, tap the device name at the top of "
                                      "the phone to switch between them; playback on both continues.",
                                      "Pokud Cadenzio Orvo běží na více zařízeních, přepínáte mezi nimi klepnutím na "
                                      "název zařízení nahoře v telefonu; přehrávání na obou pokračuje."}),
                HelpBlock::tip({"Without Wi-Fi, the phone's personal hotspot connects phone and tablet.",
                                "Bez Wi-Fi propojí telefon a tablet osobní hotspot telefonu."}),
                HelpBlock::tip({"**New PIN** stops new phones from pairing with the old PIN; phones paired before "
                                "stay paired.",
                                "**Nový PIN** zabrání novým telefonům spárovat se starým PINem; dříve spárované "
                                "telefony zůstanou spárované."}),
            },
    };
    // The symbol "iphone" serves the Android phone as well, since the topic covers both. It is a
    // lookup name for the icon table and not a text, so it is not translated or adapted to the
    // device.
    return topic;
}

// Gathers on one pad what androidTransport() and androidNextSong() describe separately, and the
// two pairs of arrows have to be kept apart. With song 3 playing, the down arrow chooses song 4
// and song 3 plays on, whereas the right arrow jumps to song 4. The two also work together: after
// the down arrow has been used twice, song 5 is chosen, and the jump to the next song goes to 5,
// because a chosen song takes the place of the one that follows. The middle is split in two
// halves, so both of its rows have to say which half they mean.
const HelpTopic& androidPad() {
    // A key row is built from one string and one HelpText: the key itself is written once for both
    // languages, and the meaning is given in each. This suits arrows, signs and Enter, which need
    // no translation; a key with a translated name would not fit into the first string. The
    // arrows, the signs for play and pause, the Czech letters and the typographic dashes stand
    // directly in the literals. The file therefore has to be saved and compiled as UTF-8, or these
    // characters reach the reader damaged while the English words around them still look right.
    static const HelpTopic topic{
        .id = "orvo-android-pad",
        .symbol = "dpad",
        .title = {"Round pad", "Kruhový ovladač"},
        .summary = {"Arrows, Play / Pause and Enter on one round pad – for quick work without searching.",
                    "Šipky, přehrát / pozastavit a Enter na jednom kruhovém ovladači – pro rychlou práci bez "
                    "hledání."},
        .keywords = {"pad arrows enter space remote control next song choose",
                     "ovladač šipky enter mezerník dálkové ovládání další skladba předvolba"},
        .blocks =
            {
                HelpBlock::paragraph({"The button {dpad} left of **Trim** opens a round pad like a remote control. "
                                      "Drag it anywhere by its edge; {xmark} closes it.",
                                      "Tlačítko {dpad} vlevo od **Trim** otevře kruhový ovladač jako na dálkovém "
                                      "ovládání. Za okraj ho přetáhnete kamkoli; {xmark} ho zavře."}),
                HelpBlock::keys({
                    {"↓ ↑", {"Choose the next song", "Předvolit další skladbu"}},
                    {"← →", {"Previous / next song", "Předchozí / další skladba"}},
                    {"▶︎ ❙❙",
                     {"Play / Pause (top half of the middle)", "Přehrát / pozastavit (horní polovina středu)"}},
                    {"Enter",
                     {"Jump to the chosen song (bottom half of the middle)",
                      "Skočit na předvolenou skladbu (dolní polovina středu)"}},
                }),
                HelpBlock::tip({"A finger that slides off a button does nothing – so a slip in the dark doesn't start "
                                "a song.",
                                "Prst, který z tlačítka sklouzne, nic neudělá – takže přehmat ve tmě nespustí "
                                "skladbu."}),
            },
    };
    // The pad's symbol appears twice above, as the bare name of the topic's symbol and in braces
    // within the first text. Both have to name the same symbol so that the reader recognises the
    // button.
    return topic;
}

// Closes the list with what is needed when something goes wrong and with updates. One promise runs
// through the blocks on the crash record, the new version and What's new: none of them appears
// during playback. If one of these windows changes its timing, its own block has to change, as no
// shared sentence covers them. The paragraph on what a report carries is a statement to the user
// about the data that leaves the tablet, so it has to be kept equal to what is sent, including the
// optional e-mail address named in the paragraph before it.
const HelpTopic& androidProblems() {
    // Problems and updates share one topic, so the keywords serve two kinds of search: "bug",
    // "crash" and "feedback" for the first, "update", "version" and "apk" for the second. If the
    // topic is ever split, the list has to be divided with it. The three dots in "**Report a
    // problem…**" are a single character and belong to the label. The same label would not be
    // found by a text search with three full stops, which matters when a renamed button is to be
    // followed through the help.
    static const HelpTopic topic{
        .id = "orvo-android-problems",
        .symbol = "exclamationmark.bubble",
        .title = {"Problems and updates", "Problémy a aktualizace"},
        .summary = {"Send a bug report or a crash record to the developer, and get new versions.",
                    "Pošlete vývojáři popis chyby nebo záznam o pádu a získejte nové verze."},
        .keywords = {"bug error problem crash report support feedback update new version download apk",
                     "chyba problém pád hlášení podpora zpětná vazba aktualizace nová verze stáhnout apk"},
        .blocks =
            {
                HelpBlock::paragraph({"{gearshape} **Settings** → **General** → **Report a problem…** sends a "
                                      "description, with your e-mail address if you would like a reply. Enter adds a "
                                      "new line; only the button sends.",
                                      "{gearshape} **Nastavení** → **Obecné** → **Nahlásit problém…** odešle popis, "
                                      "a chcete-li odpověď, i vaši e-mailovou adresu. Enter přidá nový řádek; odesílá "
                                      "jen tlačítko."}),
                HelpBlock::paragraph({"The report carries the application and Android versions, the tablet model and "
                                      "the sound card, all listed before sending. No songs and no playlists are sent.",
                                      "Hlášení obsahuje verzi aplikace a Androidu, model tabletu a zvukovou kartu, vše "
                                      "vypsané před odesláním. Žádné skladby ani playlisty se neposílají."}),
                HelpBlock::paragraph({"After a crash, Orvo asks at the next start whether to send the crash record – "
                                      "**Send**, **Always send** or **Don't send** – never during playback.",
                                      "Po pádu se Orvo při dalším spuštění zeptá, zda odeslat záznam o pádu – "
                                      "**Odeslat**, **Vždy odeslat** nebo **Neodesílat** – nikdy během přehrávání."}),
                HelpBlock::paragraph(
                    {"Orvo looks for a new version after its start and once a day and never offers it during "
                     "playback; **Download** opens it in the browser. **Check for updates** in {gearshape} "
                     "**Settings** → **General** checks at once.",
                     "Orvo hledá novou verzi po spuštění a jednou denně a nikdy ji nenabízí během přehrávání; "
                     "**Stáhnout** ji otevře v prohlížeči. **Vyhledat aktualizace** v {gearshape} **Nastavení** → "
                     "**Obecné** ji vyhledá hned."}),
                HelpBlock::paragraph({"The first start after an update shows **What's new** once per version, never "
                                      "during playback; the phone app does the same.",
                                      "První spuštění po aktualizaci ukáže **Co je nového** jednou pro každou verzi, "
                                      "nikdy během přehrávání; aplikace v telefonu to dělá stejně."}),
                HelpBlock::tip({"Cadenzio Orvo Remote on an Android phone looks for a new version the same way and "
                                "offers it only when nothing is playing.",
                                "Cadenzio Orvo Remote na telefonu s Androidem hledá novou verzi stejně a nabídne ji, "
                                "jen když nic nehraje."}),
                HelpBlock::tip({"Without internet the report is not sent – the window says so and keeps the text, so "
                                "you can send it later.",
                                "Bez internetu se hlášení neodešle – okno to oznámí a text si ponechá, takže ho "
                                "můžete odeslat později."}),
            },
    };
    return topic;
}

} // namespace

// The way in to this help: the functions above have internal linkage, so other source files reach
// their topics through this list. A new topic takes two steps, a function like those above and a
// call in the list below; without the call it compiles but is not shown. The returned reference is
// to one list that is shared by its callers and lasts until the program ends. It is const, so a
// view that wants to filter or sort the topics has to make its own copy or keep pointers into it.
const std::vector<HelpTopic>& HelpCatalog::orvoAndroidTopics() {
    // The position in these braces is the display order, read along the rows: crossfade is sixth,
    // between the next song and loudness. orvoCrossfade() is shared with the computer's help, so
    // an edit of its text for the tablet would show there too. The functions return references,
    // but a vector holds values, so the topics are copied into it when this function is first
    // called. The functions' own topics remain beside the copies, and a pointer to one of them
    // does not point into this list. Identifiers have to stay unique across the eleven, including
    // the shared one.
    static const std::vector<HelpTopic> topics{
        androidQuickStart(), androidPlaylists(), androidTracks(),   androidTransport(),
        androidNextSong(),   orvoCrossfade(),    androidLoudness(), androidOutput(),
        androidPhone(),      androidPad(),       androidProblems(),
    };
    // The vector is not changed after it is built, so references to its topics and iterators into
    // it stay valid between calls, and reading it from several threads needs no lock.
    return topics;
}

} // namespace cadenzio
