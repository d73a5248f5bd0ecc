// The help of Cadenzio Marovenda, the show edition: nineteen topics in display
// order, every text in English and Czech. Texts carry the help mark-up: "**"
// around bold words, a symbol name in braces for an inline symbol, back-ticks
// around code. Titles, symbol labels and keys carry none. Keys and tools are
// named in their Linux form. This list alone shows the drawn figures.
#include "core/help/HelpCatalog.hpp"

namespace cadenzio {
namespace {

// Builds the help content of the application as constant data. Each topic function holds a
// function-local static HelpTopic, filled on its first call with an id, a symbol, a title, summary
// and keyword string in two languages, and a list of blocks made by the HelpBlock factories, and
// returns a reference to it. HelpCatalog::topics() calls these functions in display order and
// copies the results into one static vector, so the first caller pays for building the whole
// catalogue and later callers read the finished list. English stands first and Czech second in the
// text pairs, and topics point to each other only by wording inside the text.
const HelpTopic& quickStart() {
    // Designated initialisers must follow the declaration order of the HelpTopic fields, so id,
    // symbol, title, summary, keywords and blocks cannot be rearranged here. Long texts are split
    // into neighbouring literals that the compiler joins without adding anything: "so " followed
    // by "that" gives "so that" only because the first piece ends in a space. The comma between
    // the English and the Czech text is the one thing that keeps them apart; without it both would
    // join into a single string and the pair would hold one text instead of two.
    static const HelpTopic topic{
        .id = "quick-start",
        .symbol = "bolt.fill",
        .title = {"Quick start", "Rychlý start"},
        .summary = {"From an empty show to your first played song, step by step.",
                    "Od prázdné show k první přehrané skladbě, krok za krokem."},
        .keywords = {"begin first start new show song import playlist",
                     "začátek první start nová show skladba import playlist"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"Cadenzio Marovenda plays every song as a set of recordings – one track per instrument – so "
                     "that during the show you can mute, balance and route every instrument on its own.",
                     "Cadenzio Marovenda přehrává každou skladbu jako sadu nahrávek – jednu stopu pro každý nástroj – "
                     "takže během show můžete každý nástroj zvlášť ztlumit, vyvážit a poslat na vlastní výstup."}),
                HelpBlock::screenshot("main-window",
                                      {"The main window with the demo show: the transport bar on top, the song tiles, "
                                       "the tracks of the song and the group faders at the bottom.",
                                       "Hlavní okno s ukázkovou show: nahoře lišta přehrávání, pod ní dlaždice "
                                       "skladeb, stopy skladby a dole fadery skupin."}),
                HelpBlock::steps({
                    {"**Create a show:** press **Ctrl+N**, type a name and choose where to save it. At the very first "
                     "start a demo show opens, so you can try everything right away.",
                     "**Vytvořte show:** stiskněte **Ctrl+N**, zadejte název a zvolte, kam ji uložit. Při úplně "
                     "prvním spuštění se otevře ukázková show, takže si můžete hned všechno vyzkoušet."},
                    {"**Add songs:** you do not need to make a playlist first – the first song creates **Playlist 1** "
                     "by itself. Use **Import songs** for many songs at once, or **Add song** for one empty song.",
                     "**Přidejte skladby:** playlist nemusíte zakládat předem – první skladba sama vytvoří "
                     "**Playlist 1**. Mnoho skladeb najednou přidáte přes **Importovat skladby**, jednu prázdnou "
                     "skladbu přes **Přidat skladbu**."},
                    {"**Add the instruments:** select the song, click **Import multitrack** above the track list and "
                     "pick the recordings of its instruments. Every file becomes one track (see **Importing "
                     "recordings**).",
                     "**Přidejte nástroje:** vyberte skladbu, nad seznamem stop klikněte na **Importovat vícestopou "
                     "nahrávku** a vyberte nahrávky jejích nástrojů. Z každého souboru bude jedna stopa (viz **Import "
                     "nahrávek**)."},
                    {"**Choose the sound card:** open {gearshape} **Settings → Audio → Playback device**; the dot "
                     "turns green when the card is ready. Then check the output of each group in **Settings → Patch "
                     "Output**.",
                     "**Zvolte zvukovou kartu:** otevřete {gearshape} **Nastavení → Audio → Přehrávací zařízení**; "
                     "tečka zezelená, jakmile je karta připravená. Pak v **Nastavení → Patch výstupů** zkontrolujte "
                     "výstup každé skupiny."},
                    {"**Play and balance:** press **Space** to play and pause. Use the group faders at the bottom to "
                     "balance the mix.",
                     "**Hrajte a vyvažujte:** **mezerníkem** spustíte a pozastavíte přehrávání. Fadery skupin dole "
                     "vyvážíte mix."},
                    {"**Save:** press **Ctrl+S**. Changes you make later are not saved by themselves – the orange "
                     "**Unsaved** badge at the top reminds you.",
                     "**Uložte:** stiskněte **Ctrl+S**. Pozdější změny se samy neuloží – připomene vám to oranžový "
                     "štítek **Neuloženo** nahoře."},
                }),
                HelpBlock::tip({"Before a gig, open the show once at home and play every song through. Anything that "
                                "cannot be loaded is marked with a red warning at the top.",
                                "Před koncertem show jednou doma otevřete a každou skladbu přehrajte. Co se nedá "
                                "načíst, je nahoře označené červeným varováním."}),
            },
    };
    // The bold name in the third step, Importing recordings in English and Import nahrávek in
    // Czech, repeats the title of importing() word for word. Nothing in the code ties the two
    // together, so renaming that topic means editing this text as well, in both languages. Ctrl+N,
    // Space and Ctrl+S are also rows in shortcuts() and have to change together with it; the Czech
    // text writes the space bar as an inflected Czech word, so a search for "Space" does not find
    // that place.
    return topic;
}

// Presents the three ways in as separate paragraphs whose bold lead numbers them by hand, Way 1 to
// Way 3, and not as a steps block, since they are alternatives and not a sequence. Adding,
// removing or moving one means renumbering the leads in both languages and correcting the word
// "Three" at the start of the summary. The steps block further down belongs to the bold paragraph
// just above it, which serves as its heading, so these two blocks have to stay next to each other.
const HelpTopic& importing() {
    // The sorting rule in the steps has a reason for its example: plain character order would put
    // a file named 10 before one named 2, because "1" sorts before "2", while the text promises
    // number order, 2 and then 10. The limits in the warning, 2 channels per file and 64 tracks
    // per song, are typed into the strings and read from nowhere, so a change of either limit has
    // to be carried into both languages by hand. Duplicates are described by content and not by
    // name, which is why an edited file stops counting as one.
    static const HelpTopic topic{
        .id = "import",
        .symbol = "square.and.arrow.down.on.square.fill",
        .title = {"Importing recordings", "Import nahrávek"},
        .summary = {"Three ways to get your audio, MIDI and video files into a show.",
                    "Tři způsoby, jak dostat zvukové, MIDI a video soubory do show."},
        .keywords = {"import songs multitrack drag drop file audio wav aiff midi video add stems",
                     "import skladby vícestopá přetažení soubor audio wav aiff midi video přidat stopy"},
        .blocks =
            {
                HelpBlock::tip(
                    {"If a file has exactly the same content as a file already in the show, the import asks whether "
                     "to use the file that is already there (nothing is copied) or to import it again. A file you "
                     "have edited since is never counted as a duplicate.",
                     "Má-li soubor přesně stejný obsah jako soubor, který už v show je, import se zeptá, zda použít "
                     "ten, který tam už je (nic se nekopíruje), nebo ho importovat znovu. Soubor, který jste mezitím "
                     "upravili, se za duplikát nikdy nepovažuje."}),
                HelpBlock::paragraph({"All files are **copied into the show folder**. The originals stay where they "
                                      "are, and you can delete or move them afterwards.",
                                      "Všechny soubory se **kopírují do složky show**. Originály zůstanou, kde jsou, a "
                                      "potom je můžete smazat nebo přesunout."}),
                HelpBlock::paragraph(
                    {"**Way 1 – Import songs:** choose one or more files. Each becomes a new song with one track, "
                     "named after the file, at the end of the current playlist. When there is no playlist yet, "
                     "**Playlist 1** is created.",
                     "**Způsob 1 – Importovat skladby:** vyberte jeden nebo více souborů. Z každého vznikne nová "
                     "skladba s jednou stopou, pojmenovaná podle souboru, na konci aktuálního playlistu. Když ještě "
                     "žádný playlist není, vytvoří se **Playlist 1**."}),
                HelpBlock::paragraph(
                    {"**Way 2 – Import multitrack:** select the song first, then pick all the files of its "
                     "instruments. Each file becomes a new track of that song.",
                     "**Způsob 2 – Importovat vícestopou nahrávku:** nejdřív vyberte skladbu, pak všechny soubory "
                     "jejích nástrojů. Z každého souboru bude nová stopa této skladby."}),
                HelpBlock::paragraph(
                    {"**Way 3 – one track at a time:** add an empty track and drop a file from the file manager onto "
                     "its row, or choose **Import audio…** in the context menu of the track header.",
                     "**Způsob 3 – stopa po stopě:** přidejte prázdnou stopu a přetáhněte na její řádek soubor ze "
                     "správce souborů, nebo zvolte **Importovat audio…** v místní nabídce záhlaví stopy."}),
                HelpBlock::paragraph({"**What the import does for you**", "**Co import udělá za vás**"}),
                HelpBlock::steps({
                    {"Files are taken in the order of their names (like in a file manager: 2 before 10).",
                     "Soubory se berou v pořadí podle názvů (jako ve správci souborů: 2 před 10)."},
                    {"A mono file becomes a **mono track**, a stereo file a **stereo track**. A MIDI file becomes a "
                     "MIDI track.",
                     "Z mono souboru vznikne **mono stopa**, ze stereo souboru **stereo stopa**. Z MIDI souboru "
                     "vznikne MIDI stopa."},
                    {"Each track is placed into a matching group automatically, so you hear it right away.",
                     "Každá stopa se automaticky zařadí do odpovídající skupiny, takže ji hned uslyšíte."},
                    {"A progress counter (**Import 3/10**) is shown at the top while the files are copied.",
                     "Během kopírování souborů je nahoře vidět počítadlo průběhu (**Import 3/10**)."},
                }),
                HelpBlock::warning(
                    {"Some files are skipped, and the reason is shown: files with more than 2 channels, files that "
                     "cannot be read, videos in a batch import of songs, and anything beyond 64 tracks per song.",
                     "Některé soubory se přeskočí a zobrazí se důvod: soubory s více než 2 kanály, soubory, které "
                     "nelze přečíst, videa při hromadném importu skladeb a vše nad 64 stop na skladbu."}),
                HelpBlock::tip({"Name your files like the instruments (Kick, Bass, Guitar…). The track names come from "
                                "the file names, and you can rename them afterwards.",
                                "Pojmenujte soubory podle nástrojů (Kick, Bass, Guitar…). Názvy stop se berou z "
                                "názvů souborů a potom je můžete přejmenovat."}),
            },
    };
    // The id is "import" although the function is called importing, so an id cannot be worked out
    // from the function name and has to be looked up in the initialiser. The playlist name
    // Playlist 1 stays in English inside the Czech text, here and in quickStart(), as it quotes a
    // name the application gives. The button names Import songs and Import multitrack are shared
    // with quickStart() too, and each has its own Czech wording that must read the same in both
    // topics.
    return topic;
}

// Puts the words before the controls: the first paragraphs define a show and a playlist, and the
// icon list and the later paragraphs then use both terms without explaining them again. The rule
// that matters most in it is that one song can be in several playlists. The difference between the
// same song and an independent copy rests on that rule, as does the difference between the × on a
// tile, which takes the song out of one playlist, and Delete from the show, which removes it
// everywhere.
const HelpTopic& showAndPlaylists() {
    // An entry of an icons block is a bare symbol name, then a label pair, then a description
    // pair. The name stands without braces because the whole string is the symbol; braces are
    // needed only for a symbol inside running text. Label and description are written in the same
    // form, so the label has to be kept first by care alone. The symbol
    // square.and.arrow.down.on.square means Save As in this list and Import songs in setlist(), so
    // the label, and not the picture, tells the two apart.
    static const HelpTopic topic{
        .id = "show",
        .symbol = "folder.fill",
        .title = {"Show, songs and playlists", "Show, skladby a playlisty"},
        .summary = {"What a show is, how to save it and how playlists work.",
                    "Co je show, jak ji uložit a jak fungují playlisty."},
        .keywords = {"save open new library setlist folder file protected export package quit",
                     "uložit otevřít nová knihovna setlist složka soubor chráněný export balíček ukončit"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"A **show** holds all songs, tracks and the mix of one gig or tour. It is saved as one protected "
                     "**.cadenziopkg** file that you can copy or back up like any other file.",
                     "**Show** obsahuje všechny skladby, stopy a mix jednoho koncertu nebo turné. Ukládá se jako "
                     "jeden chráněný soubor **.cadenziopkg**, který můžete kopírovat nebo zálohovat jako každý jiný "
                     "soubor."}),
                HelpBlock::paragraph({"A **playlist** (setlist) is the order in which the songs play. A show can have "
                                      "several playlists, and one song can be in more than one of them.",
                                      "**Playlist** (setlist) je pořadí, ve kterém skladby hrají. Show může mít "
                                      "několik playlistů a jedna skladba může být ve více z nich."}),
                HelpBlock::paragraph({"**Ctrl+N** makes a new show and **Ctrl+O** opens one. The show you used last "
                                      "opens by itself at the next start.",
                                      "**Ctrl+N** vytvoří novou show a **Ctrl+O** nějakou otevře. Naposledy použitá "
                                      "show se při dalším spuštění otevře sama."}),
                HelpBlock::icons({
                    {"doc.badge.plus",
                     {"New Show", "Nová show"},
                     {"Creates an empty show (Ctrl+N). You type a name and choose where to save it.",
                      "Vytvoří prázdnou show (Ctrl+N). Zadáte název a zvolíte, kam ji uložit."}},
                    {"folder",
                     {"Open Show", "Otevřít show"},
                     {"Opens a show you saved before (Ctrl+O).", "Otevře dříve uloženou show (Ctrl+O)."}},
                    {"square.and.arrow.down",
                     {"Save", "Uložit"},
                     {"Saves the show (Ctrl+S). A small orange **Unsaved** badge shows when there are changes.",
                      "Uloží show (Ctrl+S). Když jsou v show změny, ukáže se malý oranžový štítek **Neuloženo**."}},
                    {"square.and.arrow.down.on.square",
                     {"Save As", "Uložit jako"},
                     {"Saves a copy under a new name (Ctrl+Shift+S).", "Uloží kopii pod novým názvem (Ctrl+Shift+S)."}},
                    {"list.bullet.rectangle",
                     {"Playlist menu", "Nabídka playlistů"},
                     {"Switch between playlists, or delete one.", "Přepínání mezi playlisty nebo smazání playlistu."}},
                    {"plus.rectangle.on.rectangle",
                     {"New playlist", "Nový playlist"},
                     {"Creates an empty playlist. You only need it for a second setlist – the first song creates a "
                      "playlist by itself.",
                      "Vytvoří prázdný playlist. Potřebujete ho jen pro druhý setlist – první skladba si playlist "
                      "vytvoří sama."}},
                    {"music.note.list",
                     {"Library", "Knihovna"},
                     {"Playlists on the left (the highlighted one is played; pencil renames, bin deletes), the songs "
                      "of the chosen playlist on the right and below them all songs of the show. Songs that are in no "
                      "playlist are marked in orange; the plus adds a song to the chosen playlist.",
                      "Vlevo playlisty (zvýrazněný se hraje; tužka přejmenuje, koš smaže), vpravo skladby zvoleného "
                      "playlistu a pod nimi všechny skladby show. Skladby, které nejsou v žádném playlistu, jsou "
                      "označené oranžově; plus přidá skladbu do zvoleného playlistu."}},
                    {"doc.on.doc",
                     {"Merge duplicate files…", "Sloučit duplicitní soubory…"},
                     {"In the Library: finds files with the same content in the show (for example “song.wav” and "
                      "“song-1.wav”), asks, and keeps just one of them. The tracks then use that one file. Pasted "
                      "tracks share the file of the original.",
                      "V Knihovně: najde v show soubory se stejným obsahem (například „song.wav“ a „song-1.wav“), "
                      "zeptá se a ponechá jen jeden z nich. Stopy pak používají ten jeden soubor. Vložené stopy "
                      "sdílejí soubor originálu."}},
                }),
                HelpBlock::warning(
                    {"Changes are not saved automatically. An orange **Unsaved** badge shows that there are changes, "
                     "and quitting with unsaved changes asks **Save**, **Cancel** or **Don’t save**. Edits made from "
                     "a second computer are saved on the master by themselves.",
                     "Změny se neukládají automaticky. Oranžový štítek **Neuloženo** ukazuje, že jsou v show změny, a "
                     "při ukončení s neuloženými změnami se aplikace zeptá **Uložit**, **Zrušit** nebo "
                     "**Neukládat**. Úpravy z druhého počítače se na masteru uloží samy."}),
                HelpBlock::paragraph(
                    {"When you add a song to another playlist from the **Library**, it becomes either **the same "
                     "song** – a change applies in every playlist – or **an independent copy** with its settings "
                     "copied and its media shared. Choose a default, or a question each time, in **Settings → "
                     "General**; a chain icon marks a shared song.",
                     "Když z **Knihovny** přidáte skladbu do jiného playlistu, stane se buď **toutéž skladbou** – "
                     "změna platí ve všech playlistech – nebo **samostatnou kopií** se zkopírovaným nastavením a "
                     "sdílenými médii. Výchozí volbu, nebo dotaz pokaždé, nastavíte v **Nastavení → Obecné**; "
                     "sdílenou skladbu označuje ikona řetězu."}),
                HelpBlock::paragraph(
                    {"The **×** on a tile removes the song from this playlist only; **Delete from the show…** removes "
                     "it everywhere. Switching to another playlist stops playback and loads its first song – during "
                     "playback it asks first. Duplicating a playlist copies its songs, shared or independent as you "
                     "choose, and always copies its pauses.",
                     "**×** na dlaždici odebere skladbu jen z tohoto playlistu; **Smazat ze show…** ji odebere všude. "
                     "Přepnutí na jiný playlist zastaví přehrávání a načte jeho první skladbu – během přehrávání se "
                     "nejdřív zeptá. Duplikování playlistu zkopíruje jeho skladby, sdílené nebo samostatné podle vaší "
                     "volby, a vždy i jeho pauzy."}),
                HelpBlock::paragraph(
                    {"The show file opens only in Cadenzio Marovenda. While you work, the application uses a hidden "
                     "working copy that is deleted when you quit, and **Ctrl+S** writes back only what changed. A "
                     "large show opens with a wheel that shows the percentage.",
                     "Soubor show se otevře jen v Cadenzio Marovenda. Během práce aplikace používá skrytou pracovní "
                     "kopii, která se při ukončení smaže, a **Ctrl+S** zapíše zpět jen to, co se změnilo. Velká show "
                     "se otevírá s kolečkem, které ukazuje procenta."}),
                HelpBlock::tip({"Older shows stored as folders still open and save. **Save As** turns them into a "
                                "protected file, and **File → Export Protected Show…** makes a protected copy of any "
                                "show.",
                                "Starší show uložené jako složky se dál otevírají i ukládají. **Uložit jako** z nich "
                                "udělá chráněný soubor a **Soubor → Exportovat chráněnou show…** vytvoří chráněnou "
                                "kopii kterékoli show."}),
                HelpBlock::tip({"**Autosave:** in **Settings → General** you can let the app save by itself every 5 to "
                                "30 minutes. It happens in the background and does not disturb a playing show.",
                                "**Automatické ukládání:** v **Nastavení → Obecné** můžete nechat aplikaci ukládat "
                                "samu každých 5 až 30 minut. Děje se to na pozadí a hrající show neruší."}),
            },
    };
    // The example song.wav and song-1.wav shows that merging goes by content: the names differ and
    // the bytes agree. The quotation marks around these names are typographic characters, a
    // different pair in English and in Czech, and therefore need no escaping; a straight quotation
    // mark would end the literal. Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Shift+S occur in the icon
    // descriptions as well as in shortcuts(), and the autosave range of 5 to 30 minutes is plain
    // text in both languages.
    return topic;
}

// Opens with a drawn figure chosen by an enumerator of HelpFigure, not by a file name, so a
// misspelt figure stops the build, whereas a misspelt screenshot name is just another string. The
// paragraph about the Mode switch ends in a colon and is completed by the two paragraphs after it,
// one for Single and one for Full; the three have to stay together and in this order. Both mode
// names are left untranslated in the Czech text and in the Czech keywords.
const HelpTopic& setlist() {
    // The loop, the pin and the eye depend on the mode or on each other, and the text has to keep
    // that straight: the loop works in Full only, the pin is described for Single, and a skipped
    // song stays skipped when the list starts again. With songs A, B and C, B skipped and the loop
    // on in Full mode, the order is A, C, A, C. Skipped songs also drop out of the times, so three
    // songs of 4:00 with one skipped count as 8:00.
    static const HelpTopic topic{
        .id = "setlist",
        .symbol = "rectangle.grid.1x2.fill",
        .title = {"Song tiles and play modes", "Dlaždice skladeb a režimy přehrávání"},
        .summary = {"Choose what plays next: one song at a time, or the whole set.",
                    "Zvolte, co zahraje dál: jednu skladbu po druhé, nebo celý set."},
        .keywords = {"single full mode next pin order drag reorder",
                     "single full režim další špendlík pořadí přetažení přeskupit"},
        .blocks =
            {
                HelpBlock::figure(HelpFigure::setlist),
                HelpBlock::paragraph(
                    {"Every song is a tile; the loaded song is framed in blue. Click a tile to switch to its song, "
                     "drag the handle to change the order, click the small **×** to remove the song and double-click "
                     "the name to rename it.",
                     "Každá skladba je dlaždice; načtená skladba je orámovaná modře. Kliknutím na dlaždici na její "
                     "skladbu přepnete, tažením za úchyt změníte pořadí, malým **×** skladbu odeberete a dvojklikem "
                     "na název ji přejmenujete."}),
                HelpBlock::paragraph({"The **Mode** switch at the top decides what happens when a song ends:",
                                      "Přepínač **Režim** nahoře určuje, co se stane, když skladba skončí:"}),
                HelpBlock::paragraph({"**Single** – the music stops and waits. Perfect when you talk to the audience "
                                      "between songs. You decide when the next one starts.",
                                      "**Single** – hudba se zastaví a čeká. Ideální, když mezi skladbami mluvíte k "
                                      "publiku. O začátku další skladby rozhodujete vy."}),
                HelpBlock::paragraph({"**Full** – the next song starts by itself, without a gap. Good for a "
                                      "continuous DJ-style set.",
                                      "**Full** – další skladba začne sama, bez mezery. Hodí se pro souvislý set jako "
                                      "u DJe."}),
                HelpBlock::paragraph(
                    {"The loop switch next to **Mode** starts the playlist again after its last song (in **Full** mode "
                     "only; skipped songs stay skipped). A small {infinity} next to the playlist name shows that it "
                     "loops.",
                     "Přepínač smyčky vedle **Režimu** spustí playlist po poslední skladbě znovu od začátku (jen v "
                     "režimu **Full**; vynechané skladby zůstanou vynechané). Malé {infinity} vedle názvu playlistu "
                     "ukazuje, že hraje ve smyčce."}),
                HelpBlock::paragraph({"In **Single** mode the pin on a tile chooses the song that plays next. Click "
                                      "the pin again to cancel the choice.",
                                      "V režimu **Single** zvolíte špendlíkem na dlaždici skladbu, která zahraje jako "
                                      "další. Dalším kliknutím na špendlík volbu zrušíte."}),
                HelpBlock::paragraph(
                    {"The strip of tiles scrolls by itself so that the playing song stands at its left edge with the "
                     "next one after it. It moves again only when the song changes, and the list on the phone does "
                     "the same.",
                     "Pás dlaždic se sám posouvá tak, aby hrající skladba stála u jeho levého okraje a za ní ta "
                     "další. Znovu se posune až při změně skladby a seznam v telefonu dělá totéž."}),
                HelpBlock::paragraph(
                    {"The eye on a tile skips the song for tonight: the tile is dimmed, the song is not played, "
                     "playback jumps over it and it counts in no time. Click the eye again to bring it back; the "
                     "phone has the same eye.",
                     "Oko na dlaždici vynechá skladbu pro dnešní večer: dlaždice ztmavne, skladba se nepřehraje, "
                     "přehrávání ji přeskočí a nezapočítá se do žádného času. Dalším kliknutím na oko ji vrátíte; "
                     "telefon má stejné oko."}),
                HelpBlock::screenshot("setlist-skipped",
                                      {"Song tiles: the second song is skipped – dimmed and with a red crossed eye. "
                                       "Click the eye again to put it back.",
                                       "Dlaždice skladeb: druhá skladba je vynechaná – ztmavená a s červeně "
                                       "přeškrtnutým okem. Dalším kliknutím na oko ji vrátíte."}),
                HelpBlock::tip(
                    {"Keys: **Space** plays and pauses, **←** goes to the previous song or back to the start, **→** "
                     "to the next song. **Return** only confirms a text and never starts a song. A tile that waits "
                     "for you shows **Ready — waiting for you**.",
                     "Klávesy: **mezerník** spouští a pozastavuje, **←** přejde na předchozí skladbu nebo zpět na "
                     "začátek, **→** na další skladbu. **Return** jen potvrzuje text a skladbu nikdy nespustí. "
                     "Dlaždice, která na vás čeká, ukazuje **Připraveno — čeká na vás**."}),
                HelpBlock::icons({
                    {"eye",
                     {"Skip the song", "Vynechat skladbu"},
                     {"Takes the song out of the set. Click again to put it back.",
                      "Vyřadí skladbu ze setu. Dalším kliknutím ji vrátíte."}},
                    {"plus",
                     {"Add song", "Přidat skladbu"},
                     {"Creates a new empty song at the end of the playlist.",
                      "Vytvoří novou prázdnou skladbu na konci playlistu."}},
                    {"square.and.arrow.down.on.square",
                     {"Import songs", "Importovat skladby"},
                     {"Pick several audio files; each becomes one song. See **Importing recordings**.",
                      "Vyberte několik zvukových souborů; z každého bude jedna skladba. Viz **Import nahrávek**."}},
                }),
                HelpBlock::paragraph(
                    {"**Add pause** puts a narrow pause tile after the current song. It counts its length down in "
                     "silence; set the length in 5 s steps or with the **0:10**, **0:30**, **1:00** and **2:00** "
                     "buttons. A pause behaves like a song without tracks.",
                     "**Přidat pauzu** vloží za aktuální skladbu úzkou dlaždici pauzy. Ta v tichu odpočítává svou "
                     "délku; délku nastavíte po 5 s nebo tlačítky **0:10**, **0:30**, **1:00** a **2:00**. Pauza se "
                     "chová jako skladba bez stop."}),
                HelpBlock::paragraph(
                    {"On the phone, songs and pauses are reordered by dragging their handle. The computer applies the "
                     "new order and sends it to all devices; the playing song cannot be moved.",
                     "V telefonu se skladby a pauzy přeskupují tažením za úchyt. Počítač nové pořadí použije a pošle "
                     "ho všem zařízením; hrající skladbu přesunout nelze."}),
            },
    };
    // The pause buttons agree with the 5 s step named beside them: 0:10, 0:30, 1:00 and 2:00 are
    // 2, 6, 12 and 24 steps, so a button gives no length that the steps could not reach. The
    // Import songs entry refers to the title of importing() in bold and must follow it when that
    // title changes. The pause paragraph calls a pause a song without tracks; the later rule for
    // the phone names songs and pauses together, as both are moved by their handle.
    return topic;
}

// Goes from the buttons to the clocks, then to the meters and the load block, and ends with the
// fade-out and Panic. The four icon entries follow the basic controls and not the layout of the
// bar, whose order is spelt out in the caption of the screenshot. The caption mentions Fade out,
// which has no icon entry here and gets its own paragraph further down, directly before the one
// about its settings; those two paragraphs should stay together because the second gives the
// length and the end point of the first.
const HelpTopic& transport() {
    // Two seconds decide what the Previous button does. At 0:05 the first press returns to 0:00
    // and the second goes to the song before; at 0:01 the first press already changes the song.
    // The meter colours split the scale at −12 and −3 dB, so −20 is green, −6 yellow and −2 red.
    // Trim moves all outputs by the same amount: an output peaking at −10 dBFS with Trim at +12
    // would need +2 dBFS, which is above the top of the scale, where the clipping lamp belongs.
    static const HelpTopic topic{
        .id = "transport",
        .symbol = "play.circle.fill",
        .title = {"Playing and the time display", "Přehrávání a zobrazení času"},
        .summary = {"Play, pause, stop, jump between songs and read the clocks.",
                    "Přehrát, pozastavit, zastavit, přeskakovat mezi skladbami a číst hodiny."},
        .keywords = {"play pause stop previous next clock time count down up meter dbfs clip trim level cpu ram memory "
                     "load dropout sample rate khz 48 44.1 96 clock",
                     "přehrát pauza stop předchozí další hodiny čas odpočet nahoru měřič dbfs přebuzení trim úroveň "
                     "cpu ram paměť zátěž výpadek vzorkovací frekvence khz 48 44,1 96 hodiny"},
        .blocks =
            {
                HelpBlock::figure(HelpFigure::transport),
                HelpBlock::icons({
                    {"play.fill",
                     {"Play / Pause", "Přehrát / pozastavit"},
                     {"Starts the song, or pauses it at the current place. Press again to continue.",
                      "Spustí skladbu, nebo ji pozastaví na aktuálním místě. Dalším stiskem pokračuje."}},
                    {"stop.fill",
                     {"Stop", "Stop"},
                     {"Stops and goes back to the start of the song.", "Zastaví a vrátí se na začátek skladby."}},
                    {"backward.end.fill",
                     {"Previous song", "Předchozí skladba"},
                     {"If the song has played for more than 2 seconds, the first press only returns to its start. "
                      "Press again to go to the previous song.",
                      "Když skladba hraje déle než 2 sekundy, první stisk se jen vrátí na její začátek. Dalším "
                      "stiskem přejdete na předchozí skladbu."}},
                    {"forward.end.fill",
                     {"Next song", "Další skladba"},
                     {"Jumps to the next song (or the one you pinned).",
                      "Skočí na další skladbu (nebo na tu, kterou jste označili špendlíkem)."}},
                }),
                HelpBlock::paragraph(
                    {"The big clock shows the time of the current song. Click it to switch between **counting down** "
                     "(time left) and **counting up** (time played).",
                     "Velké hodiny ukazují čas aktuální skladby. Kliknutím přepnete mezi **odpočítáváním** (zbývající "
                     "čas) a **počítáním nahoru** (odehraný čas)."}),
                HelpBlock::paragraph({"The button on the far right shows the **total time of the playlist**. Click it "
                                      "to open the countdown for the stage (see the topic **Set countdown**).",
                                      "Tlačítko úplně vpravo ukazuje **celkový čas playlistu**. Kliknutím otevřete "
                                      "odpočet pro pódium (viz téma **Odpočet setu**)."}),
                HelpBlock::paragraph({"The meters above the player show every output of the sound card, up to 64. "
                                      "Red means too loud.",
                                      "Měřiče nad přehrávačem ukazují každý výstup zvukové karty, až 64. Červená "
                                      "znamená příliš hlasitě."}),
                HelpBlock::paragraph(
                    {"All meters are LED columns in dBFS with 0 dBFS at the top: green up to −12 dB, yellow up to "
                     "−3 dB, red above, and a lamp that lights on clipping. They show what really leaves the "
                     "application. Faders go up to +10 dB.",
                     "Všechny měřiče jsou LED sloupce v dBFS s 0 dBFS nahoře: zelená do −12 dB, žlutá do −3 dB, nad "
                     "tím červená a kontrolka, která se rozsvítí při přebuzení. Ukazují, co z aplikace skutečně "
                     "odchází. Fadery jdou až do +10 dB."}),
                HelpBlock::paragraph(
                    {"**Trim**, the knob at the right end of the meter strip, moves all outputs together from −24 to "
                     "+12 dB. A double click returns it to 0 dB, and it is saved with the show.",
                     "**Trim**, knoflík na pravém konci pásu měřičů, posouvá všechny výstupy společně od −24 do "
                     "+12 dB. Dvojklik ho vrátí na 0 dB a ukládá se se show."}),
                HelpBlock::paragraph(
                    {"The load block shows the load of the audio engine (the peak of the last 10 s), the "
                     "application's CPU and memory, and a counter of dropouts that turns red when there are any.",
                     "Blok zátěže ukazuje zátěž zvukového jádra (špičku za posledních 10 s), procesor a paměť "
                     "aplikace a počítadlo výpadků, které zčervená, když nějaké jsou."}),
                HelpBlock::paragraph(
                    {"Playback always runs at the rate of the sound card; files are converted when they load. The "
                     "pre-show check warns about any rate other than 48 kHz, and when the desk changes the clock, the "
                     "application reloads the song and notes it.",
                     "Přehrávání vždy běží na frekvenci zvukové karty; soubory se převedou při načtení. Kontrola před "
                     "show upozorní na jinou frekvenci než 48 kHz, a když pult změní hodiny, aplikace skladbu znovu "
                     "načte a zaznamená to."}),
                HelpBlock::tip(
                    {"Hover over the load block to see the buffer size, the memory the songs take, the last dropout "
                     "and an estimate of how many more tracks fit. A click resets the peak and the counter.",
                     "Když najedete myší na blok zátěže, uvidíte velikost bufferu, paměť zabranou skladbami, poslední "
                     "výpadek a odhad, kolik dalších stop se ještě vejde. Kliknutím vynulujete špičku i "
                     "počítadlo."}),
                HelpBlock::screenshot("transport", {"The transport bar: previous song, Play, Stop, **Fade out** and "
                                                    "next song, with the time of the song on the left.",
                                                    "Lišta přehrávání: předchozí skladba, Play, Stop, **Doznění** a "
                                                    "další skladba, vlevo čas skladby."}),
                HelpBlock::paragraph(
                    {"**Fade out** (Ctrl+Alt+.) lowers the sound smoothly and then stops. A second click or **Stop** "
                     "ends it at once, **Play** brings the sound back, and in **Full** mode the playlist does not "
                     "continue afterwards.",
                     "**Doznění** (Ctrl+Alt+.) plynule ztlumí zvuk a pak zastaví. Druhé kliknutí nebo **Stop** ho "
                     "ukončí hned, **Play** zvuk vrátí a v režimu **Full** playlist potom nepokračuje."}),
                HelpBlock::paragraph(
                    {"In **Settings → General** you set the length of the fade-out (0.5 to 10 s) and where it ends: "
                     "at the start of the song, with the next song ready, at the start of the playlist, or where it "
                     "stopped.",
                     "V **Nastavení → Obecné** nastavíte délku doznění (0,5 až 10 s) a kde skončí: na začátku "
                     "skladby, s připravenou další skladbou, na začátku playlistu, nebo tam, kde se zastavilo."}),
                HelpBlock::tip({"In an emergency use **Panic** (Ctrl+Shift+P). It silences everything and releases any "
                                "stuck MIDI notes.",
                                "V nouzi použijte **Paniku** (Ctrl+Shift+P). Umlčí všechno a uvolní zaseknuté MIDI "
                                "noty."}),
            },
    };
    // The topic Set countdown is named here by the first words of the title of countdown(), in
    // English and in Czech, so a change at the front of that title reaches this text too. The fade
    // length is written 0.5 in English and 0,5 in Czech, as Czech uses a decimal comma; the
    // keywords do the same with 44.1 and 44,1, so a number typed in either style has a match.
    // Ctrl+Alt+. and Ctrl+Shift+P are repeated in shortcuts().
    return topic;
}

// Leads from what a track row contains to how a new one is added. The short paragraph about the
// icons above the track list ends in a colon and introduces the icons block directly after it, so
// nothing may be put between them. The entries run from audio through MIDI and the two timecode
// kinds to video and click, and each description says what the track is for, because the label
// alone, LTC timecode for instance, would mean little to a musician who meets it for the first
// time.
const HelpTopic& tracks() {
    // Video and click carry the rule of one per song inside their descriptions, while the other
    // entries state no limit. LTC and MTC are set side by side because they carry the same time by
    // different routes: LTC is an audio signal and needs an output, MTC is a MIDI message and
    // needs a MIDI port. The MTC description says only "The same, but sent as MIDI", so it makes
    // sense only as long as the LTC entry stands directly above it.
    static const HelpTopic topic{
        .id = "tracks",
        .symbol = "waveform",
        .title = {"Tracks", "Stopy"},
        .summary = {"Add recordings, rename, mute and balance every track of a song.",
                    "Přidávejte nahrávky, přejmenovávejte, ztlumte a vyvažte každou stopu skladby."},
        .keywords = {"track add import audio mono stereo mute volume pan delete copy paste drag drop",
                     "stopa přidat import audio mono stereo ztlumit hlasitost panorama smazat kopírovat vložit "
                     "přetažení"},
        .blocks =
            {
                HelpBlock::paragraph({"Every instrument is one track row with its name, its group, the mute button "
                                      "**M** and controls for level and pan.",
                                      "Každý nástroj je jeden řádek stopy s názvem, skupinou, tlačítkem ztlumení **M** "
                                      "a ovládáním hlasitosti a panoramy."}),
                HelpBlock::screenshot("tracks",
                                      {"The tracks of a song: the icons for adding a track above the list, then each "
                                       "track with its name, group, level slider and the **M** (mute) button.",
                                       "Stopy skladby: nad seznamem ikony pro přidání stopy, pak každá stopa s "
                                       "názvem, skupinou, posuvníkem hlasitosti a tlačítkem **M** (ztlumit)."}),
                HelpBlock::paragraph(
                    {"Add a track with the icons above the track list:", "Stopu přidáte ikonami nad seznamem stop:"}),
                HelpBlock::icons({
                    {"speaker.fill",
                     {"Mono audio", "Mono audio"},
                     {"One-channel recording (a single instrument or a click).",
                      "Jednokanálová nahrávka (jeden nástroj nebo klik)."}},
                    {"speaker.wave.2.fill",
                     {"Stereo audio", "Stereo audio"},
                     {"Two-channel recording (keys, backing track, a full mix).",
                      "Dvoukanálová nahrávka (klávesy, podkladová stopa, celý mix)."}},
                    {"pianokeys",
                     {"MIDI track", "MIDI stopa"},
                     {"Sends program changes and notes to your guitar processor, keyboard or lights.",
                      "Posílá změny programů a noty do kytarového procesoru, klávesového nástroje nebo světel."}},
                    {"waveform.circle.fill",
                     {"LTC timecode", "LTC timecode"},
                     {"An audio signal with time, to sync cameras, lights or another computer.",
                      "Zvukový signál s časem pro synchronizaci kamer, světel nebo jiného počítače."}},
                    {"clock.fill",
                     {"MTC timecode", "MTC timecode"},
                     {"The same, but sent as MIDI.", "Totéž, ale posílané jako MIDI."}},
                    {"video.fill",
                     {"Video track", "Video stopa"},
                     {"A video for the projector. Only one per song.", "Video pro projektor. Jen jedno na skladbu."}},
                    {"metronome.fill",
                     {"Click", "Klik"},
                     {"A metronome made by the app – no file needed. Only one per song. See the topic Click.",
                      "Metronom, který vytváří aplikace – není potřeba žádný soubor. Jen jeden na skladbu. Viz téma "
                      "Klik."}},
                }),
                HelpBlock::paragraph({"Drop recordings from the file manager onto a track row, or import a whole "
                                      "multitrack at once.",
                                      "Nahrávky přetáhněte ze správce souborů na řádek stopy, nebo importujte celou "
                                      "vícestopou nahrávku najednou."}),
                HelpBlock::paragraph(
                    {"**More actions:** right-click a track header to copy, paste, import audio or delete the track. "
                     "Double-click a name to rename it.",
                     "**Další akce:** kliknutím pravým tlačítkem na záhlaví stopy ji zkopírujete, vložíte, "
                     "importujete do ní audio nebo ji smažete. Dvojklikem na název ji přejmenujete."}),
                HelpBlock::warning({"Moving or deleting the original audio files is safe. Cadenzio Marovenda works "
                                    "with its own copy stored inside the show folder.",
                                    "Přesunout nebo smazat původní zvukové soubory je bezpečné. Cadenzio Marovenda "
                                    "pracuje s vlastní kopií uloženou ve složce show."}),
            },
    };
    // The last block tells the user that the original recordings may be moved or deleted, which
    // holds only because an import copies them into the show folder. importing() states the same
    // copy rule, so if files were ever linked instead of copied, both topics would have to change
    // together. The click entry ends with a pointer to the title of click(), written without bold
    // marks in both languages, so a search for the bold form of a topic name does not find it.
    return topic;
}

// Begins with the case of a song that has nothing but a click, then sets one up in four steps and
// goes on to the finer subjects: alignment, count-in, tempo changes and the switches on the
// computer and the phone. The steps depend on their order, since a group can be chosen only for a
// track that exists, and aligning the click to the playhead makes sense only after its tempo is
// set. The symbol of the topic is also the inline symbol in the first step and the icon of the
// click entry in tracks().
const HelpTopic& click() {
    // The count-in is given in bars, so its length in seconds follows from tempo and time
    // signature. Two bars of 4/4 at 120 beats a minute are 8 beats of half a second, which makes 4
    // s, and the song clock stands still for that time. The exact tempo from a Shift-drag comes
    // from a similar sum: if 16 beats fill 8 s, the tempo is 16 × 60 / 8 = 120. A distant beat is
    // named because a small error of the hand is then spread over many beats.
    static const HelpTopic topic{
        .id = "click",
        .symbol = "metronome.fill",
        .title = {"Click", "Klik"},
        .summary = {"A metronome track for the band's in-ears, with a count-in before the song.",
                    "Metronomová stopa do in-ear sluchátek kapely, s nápočtem před skladbou."},
        .keywords = {"click metronome tempo bpm count-in count in beat bar time signature in-ear",
                     "klik metronom tempo bpm nápočet doba takt metrum in-ear"},
        .blocks =
            {
                HelpBlock::tip({"A song may have only a click track. It then gets a default length of 5 minutes, "
                                "which you change under **Song length** in the track settings.",
                                "Skladba může mít jen stopu kliku. Pak dostane výchozí délku 5 minut, kterou změníte "
                                "v nastavení stopy v poli **Délka skladby**."}),
                HelpBlock::paragraph({"The click is made from the tempo you set and goes through a group like any "
                                      "other track, so it can play only in the band's in-ears.",
                                      "Klik se vytváří z nastaveného tempa a jde přes skupinu jako každá jiná stopa, "
                                      "takže může hrát jen do in-ear sluchátek kapely."}),
                HelpBlock::steps({
                    {"**Add it:** click {metronome.fill} above the track list. A song can have one click.",
                     "**Přidejte ho:** klikněte na {metronome.fill} nad seznamem stop. Skladba může mít jeden klik."},
                    {"**Choose where it plays:** set the **group** of the track (for example the in-ear group).",
                     "**Zvolte, kam hraje:** nastavte **skupinu** stopy (například skupinu in-ear)."},
                    {"**Set it up:** the click settings – also opened with the settings button in the header of the "
                     "click track – hold the tempo, the time signature, the sound (wood block, cowbell, hi-hat or "
                     "beep), the levels of the accent and of the other beats, and an optional subdivision.",
                     "**Nastavte ho:** nastavení kliku – otevřete je i tlačítkem nastavení v záhlaví stopy kliku – "
                     "obsahuje tempo, metrum, zvuk (dřevěný blok, kravský zvonec, hi-hat nebo pípnutí), hlasitost "
                     "přízvuku a ostatních dob a volitelné dělení doby."},
                    {"**Start it on the music:** when the music does not start on the beat, **Set to playhead** "
                     "starts the click where the playhead stands.",
                     "**Spusťte ho s hudbou:** když hudba nezačíná na dobu, **Nastavit na ukazatel přehrávání** "
                     "spustí klik tam, kde stojí ukazatel přehrávání."},
                }),
                HelpBlock::paragraph(
                    {"**Aligning the click to the music:** show another track under the click lane and drag a beat "
                     "onto a clear hit. Shift-drag a distant beat to compute the exact tempo, and hold Ctrl for fine "
                     "moves. The click can start before bar 1, **Bar 1 is here** renumbers the bars, the nudge "
                     "buttons move the click in small steps, and a **Loop** of 1, 2 or 4 bars plays a passage again "
                     "and again for listening.",
                     "**Sladění kliku s hudbou:** pod stopu kliku si zobrazte jinou stopu a přetáhněte dobu na "
                     "zřetelný úder. Tažením vzdálené doby se Shiftem se vypočítá přesné tempo, s klávesou Ctrl se "
                     "posouvá jemně. Klik může začít i před taktem 1, **Tady je takt 1** takty přečísluje, tlačítka "
                     "jemného posunu posunou klik po malých krocích a **Smyčka** 1, 2 nebo 4 taktů vám úsek přehrává "
                     "dokola."}),
                HelpBlock::paragraph({"In the timeline the click shows **lines of bars and beats** and the numbers of "
                                      "the bars.",
                                      "Na časové ose klik ukazuje **čáry taktů a dob** a čísla taktů."}),
                HelpBlock::paragraph(
                    {"Every song has its own count-in of 0 to 8 bars. It plays only when **Play** starts the song at "
                     "its beginning, and the song time stands still meanwhile.",
                     "Každá skladba má vlastní nápočet od 0 do 8 taktů. Hraje jen tehdy, když **Play** spustí skladbu "
                     "od začátku, a čas skladby mezitím stojí."}),
                HelpBlock::paragraph(
                    {"A double click on the time ruler adds a click change: a new tempo and time signature from that "
                     "point on, optionally gliding to the next change. Click changes are moved, edited and deleted "
                     "like text markers, and the bar numbers follow them.",
                     "Dvojklikem na časové pravítko přidáte změnu kliku: nové tempo a metrum od toho místa dál, "
                     "volitelně s plynulým přechodem k další změně. Změny kliku se posouvají, upravují a mažou jako "
                     "textové značky a čísla taktů se jim přizpůsobí."}),
                HelpBlock::paragraph(
                    {"During the count-in the song time stands still, and **Count-in** with the seconds left shows in "
                     "the transport bar, on the stage screen and on the phone.",
                     "Během nápočtu čas skladby stojí a v liště přehrávání, na obrazovce na pódiu i v telefonu se "
                     "ukazuje **Nápočet** se zbývajícími sekundami."}),
                HelpBlock::paragraph(
                    {"On the phone, a click button in the tile of the current song switches the click of the show, "
                     "and during playback it shows bar · beat.",
                     "V telefonu přepíná tlačítko kliku v dlaždici aktuální skladby klik celé show a během přehrávání "
                     "ukazuje takt · dobu."}),
                HelpBlock::paragraph({"In **Settings → General** you set the default count-in that a song gets when a "
                                      "click is added (0 = none).",
                                      "V **Nastavení → Obecné** nastavíte výchozí nápočet, který skladba dostane při "
                                      "přidání kliku (0 = žádný)."}),
                HelpBlock::paragraph(
                    {"A click button next to the playback buttons switches the click of the whole show, count-in "
                     "included, and the choice is remembered. The click of one song is muted with the **M** of its "
                     "track.",
                     "Tlačítko kliku vedle tlačítek přehrávání zapíná a vypíná klik celé show včetně nápočtu a volba "
                     "se pamatuje. Klik jedné skladby ztlumíte tlačítkem **M** její stopy."}),
                HelpBlock::tip({"The click is made again when you change the tempo, so changing it during playback "
                                "may be heard as a short interruption. Set it before the show.",
                                "Při změně tempa se klik vytvoří znovu, takže změna během přehrávání může být slyšet "
                                "jako krátké přerušení. Nastavte ho před show."}),
            },
    };
    // Two switches silence the click and the text keeps them apart: the button beside the playback
    // controls acts on the whole show, count-in included, and the M of the track on one song.
    // preflight() builds on that difference, as it warns about a click switched off for the whole
    // show separately from muted tracks. The default count-in in the settings is used when a click
    // is added, so by this text changing it later does not alter songs that have one already. A
    // value of 0 means no count-in.
    return topic;
}

// Follows the screen from the top: first the ruler with the playhead, then the waveform, the start
// and end lines, the curves, and last the moving of a file in time. The summary names three uses,
// jumping, cutting silence and drawing volume changes, and each has its own paragraph. Cutting is
// described as setting limits and not as editing, since the lines only decide what is played and
// the media files stay untouched; the wording has to keep that promise wherever the lines are
// mentioned.
const HelpTopic& timeline() {
    // Dragging means two different things on the same lane. With no curve shown it shifts the
    // file, with a curve shown it moves a point of that curve, which is why the text says that
    // shifting does not work while a curve is visible. The start of the song is a hard stop for a
    // file: one that stands at +0.350 s and is pulled left by half a second ends at 0 and not at
    // −0.150. The sample label has a decimal comma in Czech.
    static const HelpTopic topic{
        .id = "timeline",
        .symbol = "ruler.fill",
        .title = {"Timeline, start and end markers", "Časová osa, značky začátku a konce"},
        .summary = {"Jump in the song, cut silence at the beginning or end, draw volume changes.",
                    "Skákejte ve skladbě, odstřihněte ticho na začátku nebo konci, kreslete změny hlasitosti."},
        .keywords = {"timeline ruler trim marker green yellow start end waveform automation volume pan curve point "
                     "playhead scrub",
                     "časová osa pravítko oříznutí značka zelená žlutá začátek konec průběh automatizace hlasitost "
                     "panorama křivka bod ukazatel přehrávání"},
        .blocks =
            {
                HelpBlock::figure(HelpFigure::timeline),
                HelpBlock::paragraph({"The ruler at the top shows the time. Click it to jump there and drag along it "
                                      "to scrub through the song; the vertical line is the playhead.",
                                      "Pravítko nahoře ukazuje čas. Kliknutím na něj na dané místo skočíte a tažením "
                                      "po něm projíždíte skladbou; svislá čára je ukazatel přehrávání."}),
                HelpBlock::paragraph(
                    {"The waveform of a track shows the peaks as a light outline and the average loudness (RMS) as a "
                     "solid part, so the shape of the song is easy to read.",
                     "Vlnový průběh stopy ukazuje špičky jako světlý obrys a průměrnou hlasitost (RMS) jako plnou "
                     "část, takže tvar skladby je dobře čitelný."}),
                HelpBlock::paragraph(
                    {"The green and the yellow line set where the song begins and where it ends. Nothing outside them "
                     "is played; the media files stay untouched.",
                     "Zelená a žlutá čára určují, kde skladba začíná a kde končí. Nic mimo ně se nepřehraje; soubory "
                     "médií zůstanou nedotčené."}),
                HelpBlock::paragraph(
                    {"The **V** and **P** buttons of a track header show its volume and pan curves. A click adds a "
                     "point, dragging moves it, and a double click or Ctrl-click removes it; the mix follows the "
                     "curve.",
                     "Tlačítka **V** a **P** v záhlaví stopy zobrazí její křivku hlasitosti a panoramy. Kliknutím "
                     "přidáte bod, tažením ho posunete, dvojklikem nebo kliknutím s klávesou Ctrl ho odeberete; mix "
                     "se křivkou řídí."}),
                HelpBlock::paragraph(
                    {"Dragging the waveform, MIDI or film strip of a track shifts its file in time: a label such as "
                     "**+0.350 s** shows by how much, Ctrl gives fine steps, and a file never moves before the start "
                     "of the song. **Reset the position of the file** undoes it. This does not work while a curve is "
                     "shown.",
                     "Tažením vlnového průběhu, MIDI nebo filmového pásu stopy posunete její soubor v čase: popisek "
                     "jako **+0,350 s** ukazuje o kolik, s klávesou Ctrl jsou kroky jemné a soubor se nikdy neposune "
                     "před začátek skladby. **Vrátit pozici souboru na výchozí** posun zruší. Nefunguje to, dokud je "
                     "zobrazená křivka."}),
                HelpBlock::tip({"To erase the whole curve of a track, right-click the track header and choose to reset "
                                "the volume or pan curve.",
                                "Celou křivku stopy smažete tak, že kliknete pravým tlačítkem na záhlaví stopy a "
                                "zvolíte vynulování křivky hlasitosti nebo panoramy."}),
            },
    };
    // The curve buttons V and P stand for volume and pan and are quoted as letters, since they are
    // labels on the screen; the Czech text therefore keeps the same letters beside the Czech
    // words. The word "trim" is among the English keywords of this topic, where it means cutting
    // the ends of a song, and also among those of transport(), where it is the level knob. Both
    // topics carry it on purpose of their content, so removing it from either loses one of the two
    // meanings.
    return topic;
}

// Explains the path of the sound from a track to a group and from the group to one output or a
// pair of outputs. The example with Band and Click stands before the steps because it shows what
// the routing is good for, and the steps then do the same in order: put the track in a group,
// choose mono or stereo, assign the outputs. The mono or stereo choice has to come before the
// patch, since it decides whether the group has one row or two in the matrix.
const HelpTopic& groupsAndOutputs() {
    // The group limits work together. A new show has 16 groups and 64 is the most, so 48 can be
    // added; only the one added last can be removed, only while it is empty, and never below 16. A
    // freshly added group is mono, so it brings one row to the patch matrix, and it stays silent
    // until that row is connected. Switching it to stereo makes two rows, L and R. The numbers are
    // literal text in both languages.
    static const HelpTopic topic{
        .id = "groups",
        .symbol = "slider.vertical.3",
        .title = {"Groups and outputs", "Skupiny a výstupy"},
        .summary = {"Send drums, bass or the click to different outputs of your sound card.",
                    "Pošlete bicí, baskytaru nebo klik na různé výstupy zvukové karty."},
        .keywords = {"group output routing patch channel bus fader mono stereo click in-ear pa interface",
                     "skupina výstup směrování patch kanál sběrnice fader mono stereo klik in-ear pa rozhraní"},
        .blocks =
            {
                HelpBlock::figure(HelpFigure::groups),
                HelpBlock::paragraph({"The groups at the bottom are fader strips. Every track belongs to one group, "
                                      "and each group goes to its own output or pair of outputs.",
                                      "Skupiny dole jsou pásy s fadery. Každá stopa patří do jedné skupiny a každá "
                                      "skupina jde na vlastní výstup nebo dvojici výstupů."}),
                HelpBlock::paragraph(
                    {"A new show has 16 groups. The narrow plus button adds one, up to 64; a new group is mono and "
                     "not patched. The group added last can be removed while it is empty, but never below 16.",
                     "Nová show má 16 skupin. Úzké tlačítko plus přidá další, až do 64; nová skupina je mono a není "
                     "zapojená v patchi. Naposledy přidanou skupinu můžete odebrat, dokud je prázdná, ale nikdy pod "
                     "16."}),
                HelpBlock::paragraph({"A typical use: one group **Band** goes to the PA, and another group **Click** "
                                      "goes only to the in-ears of the musicians.",
                                      "Typické použití: jedna skupina **Band** jde do PA a druhá skupina **Click** jen "
                                      "do in-ear sluchátek muzikantů."}),
                HelpBlock::paragraph(
                    {"A double click on a fader opens a tall fader with the value in dB, a meter after the fader and "
                     "the buttons **−1 dB**, **+1 dB**, **0 dB**, **−∞** and **Mute**. Shift moves it finely, "
                     "Ctrl-click sets 0 dB, the arrow keys move it in 0.5 dB steps and Esc closes it.",
                     "Dvojklik na fader otevře vysoký fader s hodnotou v dB, měřičem za faderem a tlačítky **−1 dB**, "
                     "**+1 dB**, **0 dB**, **−∞** a **Ztlumit**. Se Shiftem se posouvá jemně, kliknutí s klávesou "
                     "Ctrl nastaví 0 dB, šipky ho posouvají po 0,5 dB a Esc ho zavře."}),
                HelpBlock::tip({"Also on the small faders: **Ctrl-click** sets 0 dB (on a track's header, where "
                                "Ctrl-click opens the track's menu, a **middle click** does) and dragging with "
                                "**Shift** moves the fader ten times slower.",
                                "I na malých faderech: **kliknutí s klávesou Ctrl** nastaví 0 dB (v záhlaví stopy, "
                                "kde kliknutí s Ctrl otevře nabídku stopy, to udělá **kliknutí prostředním "
                                "tlačítkem**) a tažení se **Shiftem** posouvá fader desetkrát pomaleji."}),
                HelpBlock::steps({
                    {"Put a track in a group with the group name on its header (click it and pick another group).",
                     "Stopu zařadíte do skupiny názvem skupiny v jejím záhlaví (klikněte na něj a vyberte jinou "
                     "skupinu)."},
                    {"Choose whether the group is **mono** or **stereo** with the output switch on the group strip.",
                     "Přepínačem výstupu na pásu skupiny zvolte, zda je skupina **mono**, nebo **stereo**."},
                    {"Open {gearshape} **Settings → Patch Output** and assign each group to the output channels of "
                     "your interface.",
                     "Otevřete {gearshape} **Nastavení → Patch výstupů** a přiřaďte každou skupinu výstupním kanálům "
                     "svého rozhraní."},
                }),
                HelpBlock::paragraph(
                    {"The patch matrix in **Settings → Patch Output** has the groups in rows – two rows, L and R, for "
                     "a stereo group – and the outputs of the card in columns. A click on a square connects or "
                     "disconnects; an orange square marks several groups summed on one output. **Arrange outputs** "
                     "connects everything in order, and **Clear all** disconnects everything.",
                     "Matice v **Nastavení → Patch výstupů** má skupiny v řádcích – stereo skupina má dva řádky, L a R "
                     "– a výstupy karty ve sloupcích. Kliknutím na čtvereček propojíte nebo rozpojíte; oranžový "
                     "čtvereček značí několik skupin sečtených na jednom výstupu. **Seřadit výstupy** propojí "
                     "všechno popořadě a **Vymazat vše** všechno rozpojí."}),
                HelpBlock::tip({"A stereo track going to a mono group is mixed down to one channel – you will see a "
                                "note about it.",
                                "Stereo stopa jdoucí do mono skupiny se smíchá do jednoho kanálu – uvidíte o tom "
                                "poznámku."}),
            },
    };
    // The fader texts give different step sizes that fit together: one press of an arrow key is
    // 0.5 dB, so two presses equal the +1 dB button, and going from −3 dB to 0 dB takes six. Shift
    // makes a drag ten times slower. Ctrl-click sets 0 dB except in the header of a track, where
    // it opens the menu and the middle button takes over; the exception has to stay in the same
    // sentence, or the rule would be wrong there. An orange square is summing, which preflight()
    // lists as something to check.
    return topic;
}

// Deals first with program changes and notes, then with timecode, and comes back to MIDI for the
// editor. The three steps cover the output and the cable, and the last of them describes a
// behaviour and not an action: after a jump into the middle of a song the device gets the preset
// that belongs there. Without that the device would keep the sound of the place it was in before,
// since a program change is sent only at its own moment in the song.
const HelpTopic& midiAndTimecode() {
    // From 1 and From 0 change only how a program number is shown or typed. The MIDI standard
    // numbers programs from 0 to 127 on the wire, while many devices show 1 to 128, so the same
    // program reads 5 in one count and 4 in the other. A difference of exactly one between the
    // editor and the device points to this setting. LTC is described as an audio signal and MTC as
    // MIDI, in line with the two entries in tracks(), and both need a frame rate equal to the
    // receiver's.
    static const HelpTopic topic{
        .id = "midi",
        .symbol = "pianokeys",
        .title = {"MIDI and timecode", "MIDI a timecode"},
        .summary = {"Switch presets on your guitar processor or sync lights and cameras.",
                    "Přepínejte presety kytarového procesoru nebo synchronizujte světla a kamery."},
        .keywords = {"midi preset program change fractal kemper cortex ltc mtc timecode frame rate panic notes port",
                     "midi preset změna programu fractal kemper cortex ltc mtc timecode snímková frekvence panika noty "
                     "port"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"A MIDI track sends commands at exact times – for example a preset change on your guitar "
                     "processor. Add it with its icon above the track list, then import a MIDI file or drop one onto "
                     "it.",
                     "MIDI stopa posílá příkazy v přesných časech – například změnu presetu na kytarovém procesoru. "
                     "Přidáte ji její ikonou nad seznamem stop a pak do ní importujete MIDI soubor nebo ho na ni "
                     "přetáhnete."}),
                HelpBlock::steps({
                    {"On the MIDI track, choose the **MIDI output** (for example your sound card's MIDI OUT).",
                     "Na MIDI stopě zvolte **MIDI výstup** (například MIDI OUT zvukové karty)."},
                    {"Connect the MIDI cable from that output to the MIDI IN of your device.",
                     "Propojte MIDI kabelem tento výstup s MIDI IN svého zařízení."},
                    {"If you jump to the middle of a song, the device receives the preset that should be active at "
                     "that place.",
                     "Když skočíte doprostřed skladby, zařízení dostane preset, který má být na tom místě aktivní."},
                }),
                HelpBlock::warning({"If the track shows a red **MIDI port missing**, the interface is unplugged. Plug "
                                    "it in and the MIDI continues without choosing it again.",
                                    "Když stopa ukazuje červené **Chybí MIDI port**, rozhraní je odpojené. Zapojte ho "
                                    "a MIDI bude pokračovat, aniž byste ho museli znovu vybírat."}),
                HelpBlock::paragraph(
                    {"Timecode tracks carry the time of the song to lighting desks, cameras or other computers: LTC "
                     "as an audio signal on an output, MTC over MIDI. Their frame rate must match the receiver.",
                     "Stopy timecode předávají čas skladby světelným pultům, kamerám nebo jiným počítačům: LTC jako "
                     "zvukový signál na výstupu, MTC přes MIDI. Jejich snímková frekvence musí odpovídat "
                     "přijímači."}),
                HelpBlock::tip({"If a note keeps sounding after you stop, press **Panic** (Ctrl+Shift+P).",
                                "Když po zastavení nějaká nota dál zní, stiskněte **Paniku** (Ctrl+Shift+P)."}),
                HelpBlock::paragraph(
                    {"The MIDI editor lists program changes (with an optional bank), controllers, notes and pitch "
                     "bends with their time, channel and values. **Add** places an event at the playhead, **Send "
                     "test** sends the selected events, a filter shows one kind only, and **From 1** / **From 0** "
                     "sets how program numbers are counted.",
                     "MIDI editor vypisuje změny programů (volitelně s bankou), kontrolery, noty a ohyby výšky s "
                     "jejich časem, kanálem a hodnotami. **Přidat** vloží událost na ukazatel přehrávání, **Odeslat "
                     "test** pošle vybrané události, filtr ukáže jen jeden druh a **Od 1** / **Od 0** určí, jak se "
                     "počítají čísla programů."}),
                HelpBlock::paragraph({"The edited list is saved in the show, while the imported MIDI file stays there "
                                      "too; **Revert to file** returns to it.",
                                      "Upravený seznam se uloží do show a importovaný MIDI soubor v ní zůstává také; "
                                      "**Vrátit ke stavu v souboru** se k němu vrátí."}),
            },
    };
    // The red label MIDI port missing is quoted here and in troubleshooting(), each time with its
    // Czech wording, and has to match what the track shows. Panic with Ctrl+Shift+P is mentioned
    // again in transport() and in shortcuts(). The last paragraph keeps two things apart, the
    // edited event list and the imported file: both are stored in the show, and it is only because
    // the file is kept that Revert to file has something to go back to.
    return topic;
}

// Has two step blocks with different tasks. The first sets the refresh rate and the conversion,
// the second adds a video and chooses its monitor, so the first prepares the output and the second
// can be repeated for each song. After them come the delay, the placeholder picture and the
// brightness slider. The placeholder takes several paragraphs because its rules depend on each
// other: when it is used at all, when it is held back, and whether it shows before the first Play.
const HelpTopic& video() {
    // The pairs of refresh rate and frame rate are chosen so that one divides the other without a
    // remainder. At 50 Hz a video of 25 fps shows each frame for 2 refreshes, at 100 Hz for 4; at
    // 60 Hz a video of 30 fps takes 2 and at 120 Hz 4. A film of 24 fps at 50 Hz would need about
    // 2.08 refreshes for a frame, so some frames would stay longer than others and the motion
    // would look uneven. Blend and Repeat are the two answers to such rates.
    static const HelpTopic topic{
        .id = "video",
        .symbol = "video.fill",
        .title = {"Video for the projector", "Video pro projektor"},
        .summary = {"Play a video together with the music on an external screen or projector.",
                    "Přehrajte video spolu s hudbou na externí obrazovce nebo projektoru."},
        .keywords = {"video projector hdmi monitor screen delay sync preview",
                     "video projektor hdmi monitor obrazovka zpoždění synchronizace náhled"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"Every imported video gets a ProRes copy that plays evenly, at a frame rate that fits the "
                     "output: 50 or 100 Hz → 25 or 50 fps, 60 or 120 Hz → 30 or 60 fps. The imported video itself "
                     "stays in the show.",
                     "Každé importované video dostane kopii ve formátu ProRes, která hraje plynule, se snímkovou "
                     "frekvencí odpovídající výstupu: 50 nebo 100 Hz → 25 nebo 50 fps, 60 nebo 120 Hz → 30 nebo "
                     "60 fps. Samotné importované video v show zůstává."}),
                HelpBlock::steps({
                    {"In **Settings → Video → Smooth playback** choose the **Output refresh rate** you will use. 50 Hz "
                     "works on almost every projector, monitor and LED wall processor.",
                     "V **Nastavení → Video → Plynulé přehrávání** zvolte **Obnovovací frekvenci výstupu**, kterou "
                     "budete používat. 50 Hz funguje téměř na každém projektoru, monitoru i procesoru LED stěny."},
                    {"For other frame rates choose **Blend**, which mixes neighbouring frames, or **Repeat**, which "
                     "keeps the nearest frame.",
                     "Pro jiné snímkové frekvence zvolte **Prolnout**, které míchá sousední snímky, nebo "
                     "**Opakovat**, které drží nejbližší snímek."},
                    {"After changing the refresh rate press **Convert all videos in the show**.",
                     "Po změně obnovovací frekvence stiskněte **Převést všechna videa v show**."},
                    {"With **Switch the video monitor to a matching refresh rate** on, the app sets the video monitor "
                     "to 50 or 60 Hz by itself (until you quit).",
                     "Se zapnutou volbou **Přepnout video monitor na odpovídající obnovovací frekvenci** nastaví "
                     "aplikace video monitor na 50 nebo 60 Hz sama (do ukončení)."},
                }),
                HelpBlock::screenshot(
                    "video-smooth", {"Settings → Video → Smooth playback.", "Nastavení → Video → Plynulé přehrávání."}),
                HelpBlock::tip(
                    {"Two external monitors can be used at once: one for the video, one for the countdown and the "
                     "texts. A monitor cannot be chosen for both, and the pre-show check warns when one is missing.",
                     "Najednou lze používat dva externí monitory: jeden pro video, druhý pro odpočet a texty. Jeden "
                     "monitor nejde zvolit pro obojí a kontrola před show upozorní, když některý chybí."}),
                HelpBlock::tip({"The application window always stays on the computer's own display; **Window → Bring "
                                "the app to the computer monitor** (Ctrl+Alt+0) brings it back.",
                                "Okno aplikace zůstává vždy na vlastním displeji počítače; **Okno → Přenést aplikaci "
                                "na monitor počítače** (Ctrl+Alt+0) ho vrátí zpět."}),
                HelpBlock::tip({"The pre-show check warns when a video will not run evenly on the connected screen, "
                                "and offers to switch the screen's refresh rate or to convert the videos.",
                                "Kontrola před show upozorní, když video na připojené obrazovce nepoběží plynule, a "
                                "nabídne přepnutí obnovovací frekvence obrazovky nebo převod videí."}),
                HelpBlock::steps({
                    {"Add a video track with {video.fill} and drop a video file on it. Cadenzio Marovenda prepares a "
                     "copy that plays smoothly.",
                     "Přidejte video stopu pomocí {video.fill} a přetáhněte na ni video soubor. Cadenzio Marovenda "
                     "připraví kopii, která hraje plynule."},
                    {"Open {gearshape} **Settings → Video** and choose the **Monitor for the track video** – your "
                     "projector or external screen.",
                     "Otevřete {gearshape} **Nastavení → Video** a zvolte **Monitor pro video stopy** – svůj "
                     "projektor nebo externí obrazovku."},
                    {"The picture then plays full-screen on that monitor. The main screen keeps the app (with an "
                     "optional small preview).",
                     "Obraz pak hraje přes celou obrazovku na tomto monitoru. Na hlavní obrazovce zůstává aplikace (s "
                     "volitelným malým náhledem)."},
                }),
                HelpBlock::paragraph({"**Video output delay** sends the picture earlier so that it matches the sound; "
                                      "50 to 100 ms is a good start.",
                                      "**Zpoždění video výstupu** posílá obraz dříve, aby odpovídal zvuku; 50 až "
                                      "100 ms je dobrý začátek."}),
                HelpBlock::paragraph(
                    {"Without a video the monitor goes dark. A placeholder picture or a short looping video, chosen "
                     "in **Settings → Video**, fills the gap; it is saved in the show and switched on and off with "
                     "**Use the placeholder**.",
                     "Bez videa monitor ztmavne. Mezeru vyplní zástupný obrázek nebo krátké smyčkové video zvolené v "
                     "**Nastavení → Video**; ukládá se do show a zapíná a vypíná se volbou **Použít zástupný "
                     "obrázek**."}),
                HelpBlock::paragraph({"The placeholder is used only when at least one song of the playlist has a "
                                      "video, and it never flashes up between two songs that both have videos.",
                                      "Zástupný obrázek se použije, jen když má video alespoň jedna skladba playlistu, "
                                      "a mezi dvěma skladbami s videem nikdy neproblikne."}),
                HelpBlock::screenshot("video-settings",
                                      {"{gearshape} Settings → Video: the placeholder picture with its file name, the "
                                       "two switches and the fade time.",
                                       "{gearshape} Nastavení → Video: zástupný obrázek s názvem souboru, dva "
                                       "přepínače a doba prolnutí."}),
                HelpBlock::paragraph(
                    {"A brightness slider (0 to 100) beside the preview fades the whole picture in or out over the set "
                     "fade time with one button. After the application starts it is at 0.",
                     "Posuvník jasu (0 až 100) vedle náhledu jedním tlačítkem plynule rozsvítí nebo ztmaví celý obraz "
                     "za nastavenou dobu prolnutí. Po spuštění aplikace stojí na 0."}),
                HelpBlock::screenshot("video-dimmer",
                                      {"The video preview with the brightness slider right next to it and the small "
                                       "fade button with the set time above the slider.",
                                       "Náhled videa s posuvníkem jasu hned vedle a malým tlačítkem prolnutí s "
                                       "nastaveným časem nad posuvníkem."}),
                HelpBlock::paragraph(
                    {"**Show it already before the playlist starts** puts the placeholder on the monitor before the "
                     "first Play, while the video of the first song is being prepared.",
                     "**Zobrazit už před začátkem playlistu** ukáže zástupný obrázek na monitoru už před prvním Play, "
                     "zatímco se připravuje video první skladby."}),
                HelpBlock::tip({"If you unplug and re-plug the HDMI cable, the picture comes back by itself.",
                                "Když kabel HDMI odpojíte a znovu zapojíte, obraz se vrátí sám."}),
            },
    };
    // The placeholder follows the playlist as a whole: it is used once at least one song has a
    // video, so a playlist without videos leaves the monitor dark, and between two songs that both
    // have a video it stays away. The screenshot captions for the settings use the inline symbol
    // in braces, because captions are body text, while the symbol field at the top takes the bare
    // name. The choice of the second monitor is described here and again in countdown(), and both
    // say where in the settings it is found.
    return topic;
}

// A short topic with one purpose, the clock for the stage, and so it has a paragraph, a picture
// and three steps. The steps go from opening the window to moving it to a second screen and then
// to the blinking. transport() leads to it from its paragraph about the total time of the
// playlist, and the first step here names the same button, Playlist total. The spare time in the
// caption appears only when a time slot is set, which is the subject of timeSlot().
const HelpTopic& countdown() {
    // Blinking has two independent limits with different units. The one for the song is in
    // seconds, 5 to 120 with 30 at first, and the one for the playlist in minutes, 1 to 30 with 10
    // at first. With the first values, the last song of a set starts to blink in the playlist time
    // when 10:00 are left and in the song time at 0:30. Ranges and first values are typed into the
    // text of both languages, so they have to be changed here when the settings change.
    static const HelpTopic topic{
        .id = "countdown",
        .symbol = "timer",
        .title = {"Set countdown for the stage", "Odpočet setu pro pódium"},
        .summary = {"A big clock for the band: time left in the song and in the set.",
                    "Velké hodiny pro kapelu: kolik zbývá do konce skladby a setu."},
        .keywords = {"countdown timer stage monitor warning blink time left set",
                     "odpočet časovač pódium monitor varování blikání zbývající čas set"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"The countdown is a big screen for the stage: the current and the next song, and the time left "
                     "in the song and in the playlist. The numbers blink when the time runs out.",
                     "Odpočet je velká obrazovka pro pódium: aktuální a další skladba a čas zbývající do konce "
                     "skladby a playlistu. Když čas dochází, čísla blikají."}),
                HelpBlock::screenshot("countdown",
                                      {"The countdown for the stage: the clock, the current and the next song, the "
                                       "time of the song and of the whole set, and – when a time slot is set – the "
                                       "spare time.",
                                       "Odpočet pro pódium: hodiny, aktuální a další skladba, čas skladby a celého "
                                       "setu a – když je nastavený časový slot – časová rezerva."}),
                HelpBlock::steps({
                    {"Click the **Playlist total** button on the right of the transport bar. The countdown opens in "
                     "its own window.",
                     "Klikněte na tlačítko **Celkový čas playlistu** vpravo na liště přehrávání. Odpočet se otevře ve "
                     "vlastním okně."},
                    {"To put it on a second screen, choose **Monitor for the countdown** in {gearshape} **Settings → "
                     "Video**.",
                     "Chcete-li ho mít na druhé obrazovce, zvolte **Monitor pro odpočet** v {gearshape} **Nastavení → "
                     "Video**."},
                    {"In **Settings → Video** set when the numbers start to blink: in the last seconds of a song (5 to "
                     "120 s, 30 s at first) and in the last minutes of the playlist (1 to 30 min, 10 min at first).",
                     "V **Nastavení → Video** nastavíte, kdy čísla začnou blikat: v posledních sekundách skladby (5 až "
                     "120 s, výchozí 30 s) a v posledních minutách playlistu (1 až 30 min, výchozí 10 min)."},
                }),
            },
    };
    // Settings → Video holds both the monitor for this clock and the monitor for the video, and
    // video() adds the rule that one monitor cannot be chosen for both. A reader who has a single
    // external screen therefore has to decide between the two, so the names of the two choices,
    // Monitor for the countdown and Monitor for the track video, must stay distinct in both
    // languages. texts() refers to the same settings page for what the stage screen shows, times,
    // text or both.
    return topic;
}

// Teaches a small notation and then shows where the result appears. The paragraph headed "How to
// write it" leads into a keys block that is used here for marks in the text and not for keys of
// the keyboard: the first field shows what is typed, the second explains it. An example that joins
// time, heading and chords comes after the table, since it uses marks from several rows. The
// editor, the conversion from the web and the screens follow.
const HelpTopic& texts() {
    // Three kinds of brackets meet here. In body text braces mean an inline symbol, as in
    // {text.alignleft}, while in the notation for lyrics they mark a heading, so the sample {Sloka
    // 1} is set inside back-ticks as code. The first field of a keys row carries no mark-up, so
    // {Refrén} can stand there as it is. That field is one string for both languages, which is why
    // the English table shows the Czech word as well. Square brackets have no meaning in the help
    // mark-up and need no protection.
    static const HelpTopic topic{
        .id = "texts",
        .symbol = "text.alignleft",
        .title = {"Texts and notes", "Texty a poznámky"},
        .summary = {"Lyrics and notes for the band – on the stage screen and on the phone or tablet.",
                    "Texty písní a poznámky pro kapelu – na obrazovce na pódiu i v telefonu či tabletu."},
        .keywords = {"text lyrics note chords scroll stage phone tablet ipad sing read",
                     "text slova poznámka akordy posun pódium telefon tablet ipad zpěv čtení"},
        .blocks =
            {
                HelpBlock::paragraph({"Every song can have a short note and a text – lyrics or chords – both saved in "
                                      "the show for the band to read.",
                                      "Každá skladba může mít krátkou poznámku a text – slova nebo akordy – obojí "
                                      "uložené v show, aby si je kapela mohla přečíst."}),
                HelpBlock::steps({
                    {"On a song tile click the small {text.badge.plus} icon (it turns into {text.alignleft} when the "
                     "song has a text). A window opens.",
                     "Na dlaždici skladby klikněte na malou ikonu {text.badge.plus} (když má skladba text, změní se "
                     "na {text.alignleft}). Otevře se okno."},
                    {"Type the **note** and the **text** and press **Done**. Save the show with Ctrl+S.",
                     "Napište **poznámku** a **text** a stiskněte **Hotovo**. Show uložte pomocí Ctrl+S."},
                }),
                HelpBlock::paragraph(
                    {"**How to write it.** Every kind of mark has its own bracket, so nothing is mixed "
                     "up:",
                     "**Jak psát.** Každý druh značky má vlastní závorku, takže se nic nesplete:"}),
                HelpBlock::keys({
                    {"[Am]",
                     {"**Chord** – square brackets, only the chord name, right before the syllable where it changes: "
                      "Pro[Am]citáš a víš",
                      "**Akord** – hranaté závorky, jen název akordu, těsně před slabikou, kde se mění: Pro[Am]citáš "
                      "a víš"}},
                    {"[Am/C]",
                     {"A chord with a **bass note** (slash chord): write it in one bracket – `[Am/C]`, `[Cmaj7/E]`. "
                      "Extensions such as `7`, `sus4`, `add9` belong inside the same bracket (`[Am7]`). `[Am]/[C]` is "
                      "read the same way. Transposition moves both the chord and the bass note",
                      "Akord s **basovým tónem** (akord s lomítkem): pište ho do jedné závorky – `[Am/C]`, "
                      "`[Cmaj7/E]`. Rozšíření jako `7`, `sus4`, `add9` patří do téže závorky (`[Am7]`). `[Am]/[C]` se "
                      "čte stejně. Transpozice posune akord i basový tón"}},
                    {"[Am] [G]",
                     {"A line of **only chords** is an interlude, intro or ending",
                      "Řádek **jen s akordy** je mezihra, předehra nebo dohra"}},
                    {"{Refrén}",
                     {"**Heading of a part** (verse, chorus, solo…) – curly brackets on a line of their own",
                      "**Nadpis části** (sloka, refrén, sólo…) – složené závorky na samostatném řádku"}},
                    {"@1:05",
                     {"**Time** at the start of a line: the text scrolls there exactly at that time. Without times it "
                      "scrolls evenly along the song",
                      "**Čas** na začátku řádku: text se tam posune přesně v tu chvíli. Bez časů se posouvá "
                      "rovnoměrně po celou skladbu"}},
                    {"±",
                     {"**Transposition** is not written into the text – you set it with the buttons on the screen",
                      "**Transpozice** se do textu nepíše – nastavíte ji tlačítky na obrazovce"}},
                }),
                HelpBlock::paragraph(
                    {"For example `@0:12 {Sloka 1}` on one line and `[Am]Pro[C]citáš a [G]víš` on the next: the "
                     "text reaches the heading at 0:12, and each chord stands above the place where it is written – "
                     "at the start of the line, in the middle of a word or at its end.",
                     "Například `@0:12 {Sloka 1}` na jednom řádku a `[Am]Pro[C]citáš a [G]víš` na dalším: text dojde "
                     "k nadpisu v 0:12 a každý akord stojí nad místem, kde je napsaný – na začátku řádku, uprostřed "
                     "slova nebo na jeho konci."}),
                HelpBlock::paragraph({"The editor colours times orange, headings blue (or in the colour of the marker "
                                      "of the same name) and chords green; a time it cannot read is red.",
                                      "Editor barví časy oranžově, nadpisy modře (nebo barvou značky stejného názvu) a "
                                      "akordy zeleně; čas, který nedokáže přečíst, je červený."}),
                HelpBlock::paragraph(
                    {"**Convert chords from the web** moves chords written on lines above the words into the words, "
                     "and turns headings like `Chorus:` into braces.",
                     "**Převést akordy z webu** přesune akordy napsané na řádcích nad slovy přímo do slov a nadpisy "
                     "jako `Refrén:` převede do složených závorek."}),
                HelpBlock::paragraph(
                    {"Markers added by a double click on the ruler – a name, an optional description and one of six "
                     "colours – scroll the text to the heading of the same name. Each song chooses whether the times "
                     "in the text or the markers on the ruler move the text.",
                     "Značky přidané dvojklikem na pravítko – s názvem, volitelným popisem a jednou ze šesti barev – "
                     "posunou text k nadpisu stejného názvu. U každé skladby zvolíte, zda text posouvají časy v "
                     "textu, nebo značky na pravítku."}),
                HelpBlock::paragraph({"While the text window is open, the keyboard types and moves in the text, and "
                                      "the playback shortcuts are off.",
                                      "Dokud je okno textu otevřené, klávesnice píše a pohybuje se v textu a klávesové "
                                      "zkratky přehrávání nefungují."}),
                HelpBlock::screenshot("stage-text",
                                      {"The stage screen with the times above the text. The note is the blue strip, "
                                       "the section heading is coloured and the line to sing now is highlighted.",
                                       "Obrazovka na pódiu s časy nad textem. Poznámka je modrý pruh, nadpis části je "
                                       "barevný a řádek, který se má zpívat teď, je zvýrazněný."}),
                HelpBlock::paragraph(
                    {"**Settings → Video** chooses whether the stage screen shows the times, the text or both; the "
                     "text size, the chords and the transposition are set for each song.",
                     "V **Nastavení → Video** zvolíte, zda obrazovka na pódiu ukazuje časy, text, nebo obojí; "
                     "velikost textu, akordy a transpozice se nastavují u každé skladby."}),
                HelpBlock::paragraph(
                    {"On the phone the text of the song fills the screen, with the playback buttons below, buttons "
                     "for the text size and automatic scrolling; chords and transposition set there apply to that "
                     "device only.",
                     "V telefonu vyplní text skladby celou obrazovku, pod ním jsou tlačítka přehrávání, tlačítka "
                     "velikosti textu a automatické posouvání; akordy a transpozice nastavené tam platí jen pro to "
                     "zařízení."}),
                HelpBlock::tip({"The app also runs on an **iPad**. Put it on a stand in front of the singer – it is "
                                "the biggest and clearest text screen you can have without another monitor.",
                                "Aplikace běží i na **iPadu**. Postavte ho na stojan před zpěváka – je to největší a "
                                "nejčitelnější obrazovka s textem, jakou můžete mít bez dalšího monitoru."}),
            },
    };
    // A time is minutes and seconds after an @, so @1:05 is 65 s into the song, and it acts only
    // at the start of a line. In the sample `[Am]Pro[C]citáš a [G]víš` Am stands above the
    // beginning of the line, C above the second part of the first word and G above the last word,
    // as a chord belongs to the place where its bracket is. Transposition moves both parts of a
    // slash chord: [Am/C] raised by two semitones becomes Bm/D, not Bm/C.
    return topic;
}

// Starts from the comparison that the whole topic rests on, time left in the slot against music
// left in the playlist, and only then shows how to set it. The colours and the worked example come
// after the steps because they explain the capsule that the last step makes appear. The two ways
// of setting a slot differ in what is fixed: a length is counted from the first Play, while an end
// time is fixed by the clock on the wall, whatever the moment of the start.
const HelpTopic& timeSlot() {
    // The spare time is the slot time left minus the music left. With 45 min of slot and 43 min of
    // music it starts at +2:00. While music plays both sides shrink alike and the value stays;
    // talking uses up only the slot, so 3 min 10 s of talk give 2:00 − 3:10 = −1:10 and a red
    // capsule. After 1 min 30 s of talk it would be +0:30, inside the minute that counts as a
    // tight fit. The three numbers in the text belong together and must be changed as a set.
    static const HelpTopic topic{
        .id = "time-slot",
        .symbol = "clock.badge.checkmark",
        .title = {"Time slot – will we make it?", "Časový slot – stihneme to?"},
        .summary = {"Tell the app how much time you have and it shows the spare time during the show.",
                    "Řekněte aplikaci, kolik máte času, a během show uvidíte časovou rezervu."},
        .keywords = {"time slot festival club end finish length spare over late minutes skip",
                     "časový slot festival klub konec dokončení délka rezerva přetáhnout pozdě minuty vynechat"},
        .blocks =
            {
                HelpBlock::paragraph({"The time slot compares the time left in your slot with the music left in the "
                                      "playlist.",
                                      "Časový slot porovnává čas, který vám ve slotu zbývá, s hudbou, která zbývá v "
                                      "playlistu."}),
                HelpBlock::steps({
                    {"Open it with the clock next to the playlist name, or with **Time slot…** in the playlist menu.",
                     "Otevřete ho hodinami vedle názvu playlistu nebo volbou **Časový slot…** v nabídce playlistů."},
                    {"Choose **Length** (e.g. 45 min – counted from the first Play) or **Ends at** (e.g. 22:30), and "
                     "press **Done**.",
                     "Zvolte **Délka** (např. 45 min – počítá se od prvního Play) nebo **Končí v** (např. 22:30) a "
                     "stiskněte **Hotovo**."},
                    {"A small colored capsule with the spare time appears next to the playlist name (click it to "
                     "change the slot). The same line is on the **countdown for the stage**.",
                     "Vedle názvu playlistu se objeví malá barevná kapsle s časovou rezervou (kliknutím na ni slot "
                     "změníte). Stejný řádek je i na **odpočtu pro pódium**."},
                }),
                HelpBlock::screenshot("time-slot",
                                      {"The bar at the top of the window: next to the playlist name the capsule with "
                                       "the spare time of the slot (here +45:00, green).",
                                       "Lišta v horní části okna: vedle názvu playlistu kapsle s časovou rezervou "
                                       "slotu (zde +45:00, zelená)."}),
                HelpBlock::paragraph({"Green shows spare time, yellow a tight fit within a minute, and red more music "
                                      "than time – then the capsule suggests skipping a song.",
                                      "Zelená znamená časovou rezervu, žlutá těsný limit v rámci minuty a červená víc "
                                      "hudby než času – pak kapsle navrhne vynechat skladbu."}),
                HelpBlock::paragraph(
                    {"The time slot follows the real clock, so talking between songs uses up the spare time too. For "
                     "example, with a slot of 45 min and 43 min of music you start at +2:00; if you talk for 3 min "
                     "10 s in total between the songs, the capsule turns red at −1:10.",
                     "Časový slot se řídí skutečnými hodinami, takže rezervu spotřebuje i mluvení mezi skladbami. "
                     "Například se slotem 45 min a 43 min hudby začínáte na +2:00; když mezi skladbami celkem mluvíte "
                     "3 min 10 s, kapsle zčervená na −1:10."}),
                HelpBlock::paragraph({"With **Ends at**, the app also tells you the **latest time you can start** "
                                      "before the show.",
                                      "S volbou **Končí v** vám aplikace řekne i **nejpozdější čas, kdy můžete "
                                      "začít**."}),
                HelpBlock::paragraph({"On the phone the spare time shows in a coloured capsule, and the stage display "
                                      "button shows the big countdown full screen.",
                                      "V telefonu se časová rezerva ukazuje v barevné kapsli a tlačítko obrazovky pro "
                                      "pódium zobrazí velký odpočet přes celou obrazovku."}),
                HelpBlock::tip({"The time starts with the first Play. To start again, press Stop on the first song, or "
                                "use **Restart the slot clock** in the slot window.",
                                "Čas začíná prvním Play. Chcete-li začít znovu, stiskněte Stop na první skladbě nebo "
                                "použijte **Znovu spustit hodiny slotu** v okně slotu."}),
            },
    };
    // An end time allows one more figure, the latest start, which is the end minus the music: for
    // 22:30 and 43 min of music that is 21:47. A length gives no such moment, since its clock
    // begins with the first Play, and so the text promises the figure for Ends at only. Because
    // that first Play starts the clock, a sound check with Play would already use up the slot;
    // Stop on the first song or Restart the slot clock sets it back, as the closing tip says.
    return topic;
}

// Runs through one check from opening the panel to checking again, then lists what is looked at.
// The bold paragraph "What it checks" is the heading of the icons block and has to stay directly
// above it. The symbols here stand for subjects and not for buttons, unlike the icon list in
// transport(). The warning at the end sets the limit of the whole topic: the check looks at files,
// connections and settings, and cannot hear whether the sound really arrives.
const HelpTopic& preflight() {
    // The summary of a check has three outcomes, and the wording has to keep them in this order of
    // weight: green for ready, yellow for ready with warnings, red for problems. Yellow still
    // allows playing, red asks the user not to play yet. A muted group is an example for the
    // middle one, since the text says that the user is warned about it, and it may well be
    // intended. The three bold phrases quote the panel and have a Czech counterpart each.
    static const HelpTopic topic{
        .id = "preflight",
        .symbol = "checklist",
        .title = {"Pre-show check", "Kontrola před show"},
        .summary = {"One click tells you if the show is ready to play.",
                    "Jedno kliknutí vám řekne, jestli je show připravená ke hraní."},
        .keywords = {"check test ready before gig missing file sound card midi problem warning",
                     "kontrola test připraveno před koncert chybějící soubor zvuková karta midi problém varování"},
        .blocks =
            {
                HelpBlock::paragraph({"The pre-show check looks for everything that could go wrong on stage. It runs "
                                      "only when you start it.",
                                      "Kontrola před show hledá všechno, co by se mohlo na pódiu pokazit. Běží, jen "
                                      "když ji spustíte."}),
                HelpBlock::steps({
                    {"Click {checklist} **Pre-show check** in the top bar (or press **Ctrl+Alt+K**). A panel slides in "
                     "from the right.",
                     "Klikněte na {checklist} **Kontrola před show** v horní liště (nebo stiskněte **Ctrl+Alt+K**). "
                     "Zprava se vysune panel."},
                    {"Click **Check the show**. It reads every recording to its end while a bar shows the progress, "
                     "and you can cancel it at any time.",
                     "Klikněte na **Zkontrolovat show**. Kontrola přečte každou nahrávku až do konce, průběh ukazuje "
                     "pruh a kdykoli ji můžete zrušit."},
                    {"Read the result. At the top is a big summary: green **Everything is ready**, yellow **Ready, but "
                     "check the warnings**, or red **problems – do not play yet**.",
                     "Přečtěte si výsledek. Nahoře je velké shrnutí: zelené **Vše je připraveno**, žluté "
                     "**Připraveno, ale zkontrolujte upozornění**, nebo červené **problémy – zatím nehrajte**."},
                    {"Click the button on a finding to fix it – it takes you to the song or the right settings. Then "
                     "press **Check again**.",
                     "Kliknutím na tlačítko u zjištění ho opravíte – dovede vás ke skladbě nebo do správného "
                     "nastavení. Pak stiskněte **Zkontrolovat znovu**."},
                }),
                HelpBlock::screenshot("preflight",
                                      {"The result of the pre-show check: the red summary on top, then the findings "
                                       "with buttons that take you to the fix.",
                                       "Výsledek kontroly před show: nahoře červené shrnutí, pod ním zjištění s "
                                       "tlačítky, která vás dovedou k opravě."}),
                HelpBlock::paragraph({"**What it checks**", "**Co kontroluje**"}),
                HelpBlock::icons({
                    {"waveform",
                     {"Recordings", "Nahrávky"},
                     {"Every file of every song exists and can be read to the end (also MIDI and video).",
                      "Každý soubor každé skladby existuje a dá se přečíst až do konce (i MIDI a video)."}},
                    {"hifispeaker.fill",
                     {"Sound card", "Zvuková karta"},
                     {"A card is chosen and running, and it has enough outputs for your groups.",
                      "Karta je vybraná a běží a má dost výstupů pro vaše skupiny."}},
                    {"square.grid.3x3.fill",
                     {"Outputs (Patch Output)", "Výstupy (Patch výstupů)"},
                     {"Every used group is connected to an output, no two groups share one, and no track is outside "
                      "the groups.",
                      "Každá použitá skupina je zapojená na výstup, žádné dvě skupiny nesdílejí jeden a žádná stopa "
                      "není mimo skupiny."}},
                    {"speaker.slash.fill",
                     {"Muted and click", "Ztlumení a klik"},
                     {"You are warned about muted groups and tracks, and about a click that is switched off for the "
                      "whole show.",
                      "Upozorní vás na ztlumené skupiny a stopy a na klik vypnutý pro celou show."}},
                    {"pianokeys",
                     {"MIDI", "MIDI"},
                     {"Every MIDI track has an output and that output is connected.",
                      "Každá MIDI stopa má výstup a ten výstup je připojený."}},
                    {"video.fill",
                     {"Video", "Video"},
                     {"The monitor or projector for the video is connected.",
                      "Monitor nebo projektor pro video je připojený."}},
                    {"list.bullet.rectangle",
                     {"Playlist and songs", "Playlist a skladby"},
                     {"The playlist is not empty and no song is without tracks.",
                      "Playlist není prázdný a žádná skladba není bez stop."}},
                    {"square.and.arrow.down",
                     {"Saving", "Ukládání"},
                     {"The show is saved and has no unsaved changes.", "Show je uložená a nemá neuložené změny."}},
                    {"moon.zzz.fill",
                     {"Sleep", "Spánek"},
                     {"The computer will not fall asleep during the show.", "Počítač během show neusne."}},
                }),
                HelpBlock::warning({"The check cannot hear the sound. Before the show, still listen to every group on "
                                    "its output and check the connected cables.",
                                    "Kontrola neslyší zvuk. Před show si přesto poslechněte každou skupinu na jejím "
                                    "výstupu a zkontrolujte zapojené kabely."}),
                HelpBlock::tip({"The panel remembers when each show was last checked and how it ended, so you see it "
                                "the next time you open it.",
                                "Panel si pamatuje, kdy byla každá show naposledy zkontrolována a jak kontrola "
                                "dopadla, takže to uvidíte, až ho příště otevřete."}),
            },
    };
    // Ctrl+Alt+K occurs here and in shortcuts(). The check of the outputs mentions groups that
    // share one output, which the patch matrix in groupsAndOutputs() allows and marks with an
    // orange square; the matrix shows the sum and the check brings it to attention, so the two
    // texts describe the same state from two sides. The entries labelled MIDI and Video give the
    // same word for both languages, and the pair still needs both, or the second language would be
    // left without a label.
    return topic;
}

// Sets the roles first: the master is the computer that plays, and phones and further computers
// only connect to it. The figure and the first paragraph carry that rule, and the rest follows
// from it, for instance that a lost connection does not stop the music and that nothing is stored
// on the phone. The steps for pairing come only after the roles, since the first one is done on
// the master and the other two at the phone.
const HelpTopic& remote() {
    // Pairing needs three things at the same time: the master and the phone on one network, the
    // right PIN, and on the phone the permission for the local network. troubleshooting() lists
    // the same three for a phone that does not find the computer, so a change in pairing touches
    // both topics. The PIN belongs to a master and not to the phone, which is why a phone that
    // moves to another master for the first time is asked again, while one it has met before is
    // remembered.
    static const HelpTopic topic{
        .id = "remote",
        .symbol = "iphone.gen3.radiowaves.left.and.right",
        .title = {"Phone and second computer", "Telefon a druhý počítač"},
        .summary = {"Control the show from your phone, or from a mixing computer at the front of house.",
                    "Ovládejte show z telefonu nebo z mixážního počítače u pultu FOH."},
        .keywords = {"remote phone iphone foh network wifi pin pair master connect lan cable",
                     "dálkové ovládání telefon iphone foh síť wifi pin párování master připojení lan kabel"},
        .blocks =
            {
                HelpBlock::figure(HelpFigure::phone),
                HelpBlock::paragraph({"The computer that plays is the **master**. All other devices connect to it over "
                                      "the network, and nothing is stored on the phone.",
                                      "Počítač, který hraje, je **master**. Všechna ostatní zařízení se k němu "
                                      "připojují přes síť a v telefonu se nic neukládá."}),
                HelpBlock::tip({"No Wi-Fi in the venue? The phone's personal hotspot connects the phone and the "
                                "computer – it is also a good backup when the venue's Wi-Fi fails.",
                                "V sále není Wi-Fi? Telefon a počítač propojí osobní hotspot telefonu – hodí se i "
                                "jako záloha, když Wi-Fi v sále selže."}),
                HelpBlock::paragraph({"The phone is a simple remote – transport, pin and skip – can become a stage "
                                      "display, and always shows the playlist that is loaded on the computer.",
                                      "Telefon je jednoduchý dálkový ovladač – přehrávání, špendlík a vynechání – může "
                                      "se stát obrazovkou pro pódium a vždy ukazuje playlist načtený v počítači."}),
                HelpBlock::paragraph({"With several masters on the network, the phone switches between them by the "
                                      "name at the top; one it is not paired with asks for its PIN.",
                                      "Je-li v síti více masterů, telefon mezi nimi přepíná názvem nahoře; ten, se "
                                      "kterým ještě není spárovaný, si vyžádá svůj PIN."}),
                HelpBlock::paragraph(
                    {"A second computer in **FOH** mode runs the same application, connected to the master, and edits "
                     "the mix during the show; every change is saved on the master.",
                     "Druhý počítač v režimu **FOH** spouští stejnou aplikaci připojenou k masteru a během show "
                     "upravuje mix; každá změna se uloží na masteru."}),
                HelpBlock::steps({
                    {"On the master open {gearshape} **Settings → Connect**. There you see the **PIN**.",
                     "Na masteru otevřete {gearshape} **Nastavení → Připojit**. Tam uvidíte **PIN**."},
                    {"Put the phone on the **same Wi-Fi** as the master (or on the same network by cable).",
                     "Připojte telefon ke **stejné Wi-Fi** jako master (nebo ke stejné síti kabelem)."},
                    {"Open the Cadenzio Marovenda app on the phone, type the PIN and tap the computer. The phone "
                     "remembers it for the next time.",
                     "V telefonu otevřete aplikaci Cadenzio Marovenda, zadejte PIN a klepněte na počítač. Telefon si "
                     "ho pro příště zapamatuje."},
                }),
                HelpBlock::warning({"The first time, the phone asks for permission to use the **local network**. You "
                                    "must allow it, otherwise the master cannot be found.",
                                    "Poprvé se telefon zeptá na povolení používat **místní síť**. Musíte ho povolit, "
                                    "jinak master nenajde."}),
                HelpBlock::paragraph({"The Android phone app is installed as an APK file from the maker's web site "
                                      "and works as on the iPhone.",
                                      "Aplikace pro telefony s Androidem se instaluje jako soubor APK z webu výrobce a "
                                      "funguje stejně jako na iPhonu."}),
                HelpBlock::tip({"If the connection drops, the phone shows a red bar and reconnects by itself. The "
                                "music on the master keeps playing.",
                                "Když spojení vypadne, telefon ukáže červený pruh a znovu se připojí sám. Hudba na "
                                "masteru hraje dál."}),
            },
    };
    // A second computer in FOH mode changes the mix but does not hold the show, so its edits are
    // saved on the master; showAndPlaylists() says the same in its warning about unsaved changes.
    // The page Settings → Connect is named here, in settings() and in troubleshooting(), with the
    // Czech name Připojit, and all three have to agree. The hotspot tip still fits the rule of one
    // common network, because the phone then provides that network itself.
    return topic;
}

// Gives an overview of the settings page by page and leaves the details to the topics that need
// them. Each page starts a paragraph with its bold name: General, Audio, Video, Connect and Patch
// Output, with Updates as a part of General and therefore directly after it. The bold names are
// the ones other topics use in paths such as Settings → Video, so a page that is renamed here has
// to be renamed in those paths too, and in both languages.
const HelpTopic& settings() {
    // The summary contains an inline symbol in braces, which shows that summaries are read with
    // the same mark-up as body text, while the title above it is plain. The symbol of the topic
    // itself is gearshape.fill and the one in the text is gearshape; they are two different names,
    // so replacing one does not replace the other. In the second literal of the Czech paragraph
    // about opening the settings the sentence simply goes on after the space that ends the first.
    static const HelpTopic topic{
        .id = "settings",
        .symbol = "gearshape.fill",
        .title = {"Settings", "Nastavení"},
        .summary = {"What you can set in the {gearshape} menu.", "Co se dá nastavit v nabídce {gearshape}."},
        .keywords = {"settings language theme dark light audio buffer latency device sleep awake update",
                     "nastavení jazyk vzhled tmavý světlý audio buffer latence zařízení spánek bdělý aktualizace"},
        .blocks =
            {
                HelpBlock::paragraph({"Open the settings with {gearshape} at the top right.",
                                      "Nastavení otevřete pomocí {gearshape} "
                                      "vpravo nahoře."}),
                HelpBlock::screenshot("settings-general",
                                      {"Settings → General: language, appearance, the fade-out length and what happens "
                                       "after it, and keeping the computer awake.",
                                       "Nastavení → Obecné: jazyk, vzhled, délka doznění a co se stane po něm a "
                                       "udržení počítače v bdělém stavu."}),
                HelpBlock::paragraph({"**General** holds the language, the theme (dark or light) and a switch that "
                                      "keeps the computer awake while the application runs.",
                                      "**Obecné** obsahuje jazyk, vzhled (tmavý nebo světlý) a přepínač, který "
                                      "nenechá počítač usnout, dokud aplikace běží."}),
                HelpBlock::paragraph(
                    {"**Updates** (in General): a new version is looked for at start and once a day while nothing "
                     "plays, offered by a button at the top and installed only after you confirm it; **Check for "
                     "Updates…** looks at once.",
                     "**Aktualizace** (v Obecných): nová verze se hledá při spuštění a jednou denně, když nic nehraje, "
                     "nabídne ji tlačítko nahoře a nainstaluje se až po vašem potvrzení; **Vyhledat aktualizace…** "
                     "hledá hned."}),
                HelpBlock::paragraph({"**Audio** chooses the playback device and the buffer (start at 512). Changing "
                                      "either restarts the audio output, and during playback the application asks "
                                      "first.",
                                      "**Audio** volí přehrávací zařízení a buffer (začněte na 512). Změna kteréhokoli "
                                      "z nich restartuje zvukový výstup a během přehrávání se aplikace nejdřív "
                                      "zeptá."}),
                HelpBlock::paragraph({"**Video** – the monitor for the video, the placeholder picture, the monitor for "
                                      "the countdown, the video delay and the small preview in the main window.",
                                      "**Video** – monitor pro video, zástupný obrázek, monitor pro odpočet, zpoždění "
                                      "videa a malý náhled v hlavním okně."}),
                HelpBlock::paragraph({"**Connect** – the network: the PIN for phones and other computers, and "
                                      "connecting this computer to another master as FOH.",
                                      "**Připojit** – síť: PIN pro telefony a další počítače a připojení tohoto "
                                      "počítače k jinému masteru jako FOH."}),
                HelpBlock::paragraph({"**Patch Output** – which output channel of the sound card each group plays on "
                                      "(see **Groups and outputs**).",
                                      "**Patch výstupů** – na kterém výstupním kanálu zvukové karty hraje která "
                                      "skupina (viz **Skupiny a výstupy**)."}),
            },
    };
    // The buffer value 512 is a trade between delay and stability: at 48 kHz, 512 samples last 512
    // / 48000 s, about 10.7 ms, and 1024 twice as long. A longer buffer gives the engine more time
    // to deliver and adds the same time of delay. troubleshooting() recommends 512 or 1024 against
    // dropouts, so the starting value here and the advice there should stay in line. Changing the
    // device or the buffer restarts the output, which is why the text mentions the question during
    // playback.
    return topic;
}

// Each paragraph begins with the symptom in bold, in the words a user would choose, and goes on
// with what to check, starting with the likely and quick things. That makes the list easy to scan,
// and a new entry should keep the form. The symptoms come first and the ways to report a problem
// after them, because a report makes sense only when the checks have not helped. The summary names
// three of the symptoms, so it needs a look when one of them is removed.
const HelpTopic& troubleshooting() {
    // The entry without sound follows the path of the signal backwards in three checks: the card,
    // then the mute of the group, then its output in the patch. If the card is absent, the other
    // two tell nothing, so the order saves time. The keywords hold words for the symptom, such as
    // crackle and crash, that are not in the title, and Czech words for the same; a reader looking
    // for trouble types those and not the name of a setting.
    static const HelpTopic topic{
        .id = "troubleshooting",
        .symbol = "wrench.and.screwdriver.fill",
        .title = {"Something does not work", "Něco nefunguje"},
        .summary = {"Quick answers: no sound, track not loaded, phone cannot find the computer.",
                    "Rychlé odpovědi: žádný zvuk, nenačtená stopa, telefon nenajde počítač."},
        .keywords = {"problem error no sound crackle red warning not loaded cannot connect missing report crash log",
                     "problém chyba žádný zvuk praskání červené varování nenačteno nelze připojit chybí hlášení pád "
                     "protokol"},
        .blocks =
            {
                HelpBlock::paragraph(
                    {"**No sound.** A red dot next to the sound card means the card is missing – connect it or choose "
                     "another one. Then check that the group is not muted and that it has an output in **Patch "
                     "Output**.",
                     "**Žádný zvuk.** Červená tečka u zvukové karty znamená, že karta chybí – připojte ji nebo "
                     "vyberte jinou. Pak zkontrolujte, zda skupina není ztlumená a zda má výstup v **Patch "
                     "výstupů**."}),
                HelpBlock::paragraph({"**Crackling or dropouts.** Raise the buffer to 512 or 1024, close heavy "
                                      "applications, and use a good USB cable without a hub.",
                                      "**Praskání nebo výpadky.** Zvyšte buffer na 512 nebo 1024, zavřete náročné "
                                      "aplikace a použijte kvalitní USB kabel bez rozbočovače."}),
                HelpBlock::paragraph({"**A red warning “tracks failed to load”.** A file is missing or damaged. Point "
                                      "to the warning to see which track. Import the file again.",
                                      "**Červené varování „stopy se nepodařilo načíst“.** Soubor chybí nebo je "
                                      "poškozený. Najeďte myší na varování a uvidíte, o kterou stopu jde. Importujte "
                                      "soubor znovu."}),
                HelpBlock::paragraph(
                    {"**The phone does not find the computer.** Both must be on the same Wi-Fi, the PIN must be the "
                     "one in **Settings → Connect**, and the phone app must be allowed to use the local network.",
                     "**Telefon nenajde počítač.** Oba musí být na stejné Wi-Fi, PIN musí být ten z **Nastavení → "
                     "Připojit** a aplikace v telefonu musí mít povoleno používat místní síť."}),
                HelpBlock::paragraph({"**MIDI does nothing.** Check the cable and the output chosen on the MIDI track. "
                                      "A red **MIDI port missing** means the interface is not connected.",
                                      "**MIDI nic nedělá.** Zkontrolujte kabel a výstup zvolený na MIDI stopě. "
                                      "Červené **Chybí MIDI port** znamená, že rozhraní není připojené."}),
                HelpBlock::paragraph(
                    {"**Help → Report a problem…** sends a description to the developer together with the version, "
                     "the system, the computer model, the sound card, the mode and – if you choose – the end of the "
                     "playback log. No music and no shows are sent.",
                     "**Nápověda → Nahlásit problém…** pošle vývojáři popis spolu s verzí, systémem, modelem "
                     "počítače, zvukovou kartou, režimem a – pokud zvolíte – koncem protokolu přehrávání. Žádná hudba "
                     "ani show se neposílají."}),
                HelpBlock::paragraph(
                    {"After a crash the application asks at the next start whether to send the crash record – "
                     "**Send**, **Always send** or **Don't send** – and never during playback.",
                     "Po pádu se aplikace při dalším spuštění zeptá, zda odeslat záznam o pádu – **Odeslat**, **Vždy "
                     "odeslat** nebo **Neodesílat** – a nikdy během přehrávání."}),
                HelpBlock::paragraph({"In the phone app, **Report a problem…** is under the computer's name at the top "
                                      "or on the connection screen, and after a crash the app asks in the same way.",
                                      "V aplikaci v telefonu je **Nahlásit problém…** pod názvem počítače nahoře nebo "
                                      "na obrazovce připojení a po pádu se aplikace zeptá stejně."}),
                HelpBlock::tip({"Some Linux desktops first show a crash window of their own (the distribution's crash "
                                "reporter); its report never reaches the developer. The application's own question "
                                "comes at its next start.",
                                "Některá prostředí Linuxu nejdřív ukážou vlastní okno o pádu (nástroj distribuce pro "
                                "hlášení pádů); jeho hlášení se k vývojáři nikdy nedostane. Vlastní dotaz aplikace "
                                "přijde při jejím dalším spuštění."}),
                HelpBlock::tip({"After an update, restart the app to run the new version.",
                                "Po aktualizaci aplikaci restartujte, aby běžela nová verze."}),
            },
    };
    // The reporting texts make promises about what leaves the computer: the version, the system,
    // the model, the sound card, the mode and, if the user agrees, the end of the playback log,
    // but no music and no shows. Whoever changes what a report contains has to change this list in
    // both languages, or it stops being true. The tip about Linux desktops keeps two questions
    // apart, the one of the desktop right after a crash and the one of the application at its next
    // start.
    return topic;
}

// Collects the keys that the other topics mention one at a time. The content is a single keys
// block and a tip. A row has the key as one string, shown the same in both languages, and a pair
// of texts for what it does; so the space bar is called Space in this table, while the Czech body
// texts use the Czech word. The rows begin with playback, go on to the check and the help, and end
// with the commands for shows and panels.
const HelpTopic& shortcuts() {
    // The rows only describe the keys and bind nothing, so a change of a shortcut in the
    // application has to be repeated here and in the topics that quote it: quickStart(),
    // showAndPlaylists(), transport(), midiAndTimecode(), preflight() and texts(). Several keys
    // differ by one modifier: Ctrl+. stops at once and Ctrl+Alt+. fades out first, Ctrl+N makes a
    // new show and Ctrl+Alt+N cues the next song. In the keywords the Czech literal starts on the
    // same line as the English one, after the comma.
    static const HelpTopic topic{
        .id = "shortcuts",
        .symbol = "command",
        .title = {"Keyboard shortcuts", "Klávesové zkratky"},
        .summary = {"The fastest way to play when your hands are on the keyboard.",
                    "Nejrychlejší způsob hraní, když máte ruce na klávesnici."},
        .keywords = {"keyboard key shortcut space return arrow panic", "klávesnice klávesa zkratka mezerník return "
                                                                       "šipka panika"},
        .blocks =
            {
                HelpBlock::keys({
                    {"Space", {"Play / Pause", "Přehrát / pozastavit"}},
                    {"P", {"Pause", "Pozastavit"}},
                    {"Ctrl+.", {"Stop", "Stop"}},
                    {"Ctrl+Alt+.", {"Fade out and stop", "Doznít a zastavit"}},
                    {"Ctrl+0", {"Back to the start of the song", "Zpět na začátek skladby"}},
                    {"←", {"Previous song", "Předchozí skladba"}},
                    {"→", {"Next song", "Další skladba"}},
                    {"Return", {"Start the next song", "Spustit další skladbu"}},
                    {"Ctrl+Alt+N", {"Cue Next", "Připravit další"}},
                    {"Ctrl+Shift+P", {"Panic – silence everything", "Panika – umlčet všechno"}},
                    {"Ctrl+Alt+K", {"Pre-show check", "Kontrola před show"}},
                    {"Ctrl+?", {"Help", "Nápověda"}},
                    {"Ctrl+N", {"New show", "Nová show"}},
                    {"Ctrl+O", {"Open a show", "Otevřít show"}},
                    {"Ctrl+S", {"Save", "Uložit"}},
                    {"Ctrl+Shift+S", {"Save as", "Uložit jako"}},
                    {"Esc", {"Close a panel", "Zavřít panel"}},
                }),
                HelpBlock::tip({"Shortcuts without Ctrl only work when you are not typing a name into a text field.",
                                "Zkratky bez Ctrl fungují, jen když nepíšete název do textového pole."}),
            },
    };
    // The closing tip divides the table into keys with and without Ctrl. Space, P and the arrows
    // have a meaning of their own while a name is being typed, a blank, a letter or a move of the
    // cursor, so they cannot act as shortcuts at that time; a combination with Ctrl types no text
    // and stays available. texts() describes a stricter case, the open text window, where the
    // playback shortcuts are off, so the two statements belong to different situations.
    return topic;
}

} // namespace

// Gives the catalogue to its callers as one list in display order. The topic functions have
// internal linkage through the unnamed namespace, so short names such as click, video or tracks
// cannot clash at link time with functions of the same name elsewhere, and this member is the way
// to reach their content from outside. There is no search by id or keyword in it: a caller that
// wants one topic has to go through the list and compare the ids, which for that reason must stay
// unique.
const std::vector<HelpTopic>& HelpCatalog::topics() {
    // Read the entries row by row, not down the aligned columns: after click comes timeline, the
    // eighth entry, and shortcuts is last. A new topic needs its function above and its name here,
    // as a function that is not listed is never shown. The vector takes copies, so HelpTopic must
    // be copyable, and the address of an element differs from the address its topic function
    // returns; compare ids, not pointers. The static is initialised once, even when several
    // threads make the first call together.
    static const std::vector<HelpTopic> topics{
        quickStart(), importing(),        showAndPlaylists(), setlist(),         transport(), tracks(), click(),
        timeline(),   groupsAndOutputs(), midiAndTimecode(),  video(),           countdown(), texts(),  timeSlot(),
        preflight(),  remote(),           settings(),         troubleshooting(), shortcuts(),
    };
    // Hands out the vector itself and not a copy, so calls after the first cost next to nothing.
    // Since it is const and not changed after it is built, references and indexes taken from it
    // stay valid until the static objects are destroyed at the end of the program. The texts of
    // both languages are in it side by side, so a change of the language needs no rebuilding here;
    // the reader of the list picks the text it wants from each pair.
    return topics;
}

} // namespace cadenzio
