<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi_FI">
<context>
    <name>AnimationCommands</name>
    <message>
        <source>The tool works on the %1 selected frames.</source>
        <translation>Työkalu käsittelee %1 valittua kuvaa.</translation>
    </message>
    <message>
        <source>The tool works on all %1 frames.</source>
        <translation>Työkalu käsittelee kaikki %1 kuvaa.</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Karsi</translation>
    </message>
    <message>
        <source>Remove duplicate frames</source>
        <translation>Poista toistuvat kuvat</translation>
    </message>
    <message>
        <source>Drop identical frames</source>
        <translation>Pudota samanlaiset kuvat</translation>
    </message>
    <message>
        <source>Frames at the start and the end that differ from their neighbour by no more than the tolerance are removed.</source>
        <translation>Alusta ja lopusta poistetaan kuvat, jotka eroavat naapuristaan enintään toleranssin verran.</translation>
    </message>
    <message>
        <source>Each run of frames that differ from its first frame by no more than the tolerance becomes its first frame.</source>
        <translation>Jokainen kuvajakso, jonka kuvat eroavat sen ensimmäisestä kuvasta enintään toleranssin verran, korvataan ensimmäisellä kuvalla.</translation>
    </message>
    <message>
        <source> Their time goes to the frame that stays, so the animation keeps its timing.</source>
        <translation> Niiden aika siirtyy jäävälle kuvalle, joten animaation ajoitus säilyy.</translation>
    </message>
    <message>
        <source> Every frame of an AVI lasts the AVI frame time: the animation gets shorter by the frames dropped.</source>
        <translation> AVI:n jokainen kuva kestää AVI:n kuva-ajan: animaatio lyhenee pudotettujen kuvien verran.</translation>
    </message>
    <message>
        <source>Tolerance (0: identical pixels)</source>
        <translation>Toleranssi (0: samat pikselit)</translation>
    </message>
    <message>
        <source>Times in percent</source>
        <translation>Ajat prosentteina</translation>
    </message>
    <message>
        <source>Change speed</source>
        <translation>Muuta nopeutta</translation>
    </message>
    <message>
        <source>The frames&apos; times are multiplied by the percentage (50 plays twice as fast).
</source>
        <translation>Kuvien ajat kerrotaan prosenttiluvulla (50 toistaa kaksi kertaa nopeammin).
</translation>
    </message>
    <message>
        <source>Time (msec)</source>
        <translation>Aika (ms)</translation>
    </message>
    <message>
        <source>Frame time</source>
        <translation>Kuva-aika</translation>
    </message>
    <message>
        <source>Drop every Nth frame, N</source>
        <translation>Pudota joka N:s kuva, N</translation>
    </message>
    <message>
        <source>Drop every Nth frame</source>
        <translation>Pudota joka N:s kuva</translation>
    </message>
    <message>
        <source>Each dropped frame&apos;s time goes to the frame before it.
</source>
        <translation>Jokaisen pudotetun kuvan aika siirtyy sitä edeltävälle kuvalle.
</translation>
    </message>
    <message>
        <source>From frame</source>
        <translation>Kuvasta</translation>
    </message>
    <message>
        <source>To frame</source>
        <translation>Kuvaan</translation>
    </message>
    <message>
        <source>Delete frames</source>
        <translation>Poista kuvat</translation>
    </message>
    <message>
        <source>Select frames</source>
        <translation>Valitse kuvat</translation>
    </message>
    <message>
        <source>Frames From to To (both included) are deleted.</source>
        <translation>Kuvat Mistä–Mihin (molemmat mukaan lukien) poistetaan.</translation>
    </message>
    <message>
        <source>Frames From to To (both included) are selected: the tools work on them.</source>
        <translation>Kuvat Mistä–Mihin (molemmat mukaan lukien) valitaan: työkalut käsittelevät niitä.</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Vasen</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Ylä</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Leveys</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Korkeus</translation>
    </message>
    <message>
        <source>Crop canvas</source>
        <translation>Rajaa kangas</translation>
    </message>
    <message>
        <source>The canvas of %1 x %2 is cut to the rectangle; the pictures stay where they are on it.</source>
        <translation>Kangas %1 x %2 rajataan suorakulmioon; kuvat pysyvät paikoillaan.</translation>
    </message>
    <message>
        <source>Resize animation</source>
        <translation>Muuta animaation kokoa</translation>
    </message>
    <message>
        <source>Every frame is scaled with the canvas; the source pictures stay as they are.</source>
        <translation>Jokainen kuva skaalataan kankaan mukana; lähdekuvat pysyvät ennallaan.</translation>
    </message>
    <message>
        <source>Yo-yo</source>
        <translation>Jojo</translation>
    </message>
    <message>
        <source>Reverse frames</source>
        <translation>Käännä kuvat</translation>
    </message>
</context>
<context>
    <name>AnimationOutput</name>
    <message>
        <source>Estimating sizes</source>
        <translation>Arvioidaan kokoja</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>Trim...</source>
        <translation>Karsi…</translation>
    </message>
    <message>
        <source>Remove repeated frames at the start and the end</source>
        <translation>Poista toistuvat kuvat alusta ja lopusta</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Karsi</translation>
    </message>
    <message>
        <source>Remove duplicate frames...</source>
        <translation>Poista toistuvat kuvat…</translation>
    </message>
    <message>
        <source>Make each run of repeated frames one frame (in an AVI: drop identical frames)</source>
        <translation>Tee jokaisesta toistuvien kuvien jaksosta yksi kuva (AVI:ssa: pudota samanlaiset kuvat)</translation>
    </message>
    <message>
        <source>Remove duplicates</source>
        <translation>Poista toistuvat</translation>
    </message>
    <message>
        <source>Change speed...</source>
        <translation>Muuta nopeutta…</translation>
    </message>
    <message>
        <source>Multiply the frames&apos; times by a percentage</source>
        <translation>Kerro kuvien ajat prosenttiluvulla</translation>
    </message>
    <message>
        <source>Change speed</source>
        <translation>Muuta nopeutta</translation>
    </message>
    <message>
        <source>Frame time...</source>
        <translation>Kuva-aika…</translation>
    </message>
    <message>
        <source>Give the frames one time</source>
        <translation>Anna kaikille kuville sama aika</translation>
    </message>
    <message>
        <source>Frame time</source>
        <translation>Kuva-aika</translation>
    </message>
    <message>
        <source>Drop every Nth frame...</source>
        <translation>Pudota joka N:s kuva…</translation>
    </message>
    <message>
        <source>Drop every Nth frame, its time to the frame before</source>
        <translation>Pudota joka N:s kuva, sen aika edelliselle kuvalle</translation>
    </message>
    <message>
        <source>Drop every Nth frame</source>
        <translation>Pudota joka N:s kuva</translation>
    </message>
    <message>
        <source>Select frames...</source>
        <translation>Valitse kuvat…</translation>
    </message>
    <message>
        <source>Select frames by number</source>
        <translation>Valitse kuvat numeron mukaan</translation>
    </message>
    <message>
        <source>Select frames</source>
        <translation>Valitse kuvat</translation>
    </message>
    <message>
        <source>Delete frames...</source>
        <translation>Poista kuvat…</translation>
    </message>
    <message>
        <source>Delete frames by number</source>
        <translation>Poista kuvat numeron mukaan</translation>
    </message>
    <message>
        <source>Delete %n</source>
        <translation>Poista %n</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Käännä</translation>
    </message>
    <message>
        <source>Reverse the order of the frames</source>
        <translation>Käännä kuvien järjestys</translation>
    </message>
    <message>
        <source>Yo-yo</source>
        <translation>Jojo</translation>
    </message>
    <message>
        <source>Append the frames backwards, so the loop goes there and back</source>
        <translation>Lisää kuvat loppuun takaperin, jolloin silmukka kulkee edestakaisin</translation>
    </message>
    <message>
        <source>Crop canvas...</source>
        <translation>Rajaa kangas…</translation>
    </message>
    <message>
        <source>Cut the canvas to a rectangle</source>
        <translation>Rajaa kangas suorakulmioon</translation>
    </message>
    <message>
        <source>Crop canvas</source>
        <translation>Rajaa kangas</translation>
    </message>
    <message>
        <source>Resize animation...</source>
        <translation>Muuta animaation kokoa…</translation>
    </message>
    <message>
        <source>Scale the whole animation to a new size</source>
        <translation>Skaalaa koko animaatio uuteen kokoon</translation>
    </message>
    <message>
        <source>Resize animation</source>
        <translation>Muuta animaation kokoa</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Tiedosto</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>Avaa uudelleen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Muokkaa</translation>
    </message>
    <message>
        <source>Effe&amp;cts</source>
        <translation>&amp;Efektit</translation>
    </message>
    <message>
        <source>Flip frame</source>
        <translation>Peilaa kuva</translation>
    </message>
    <message>
        <source>Convert frame to</source>
        <translation>Muunna kuva</translation>
    </message>
    <message>
        <source>&amp;Animation</source>
        <translation>&amp;Animaatio</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>T&amp;oisto</translation>
    </message>
    <message>
        <source>&amp;Tool</source>
        <translation>T&amp;yökalut</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Kieli</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>O&amp;hje</translation>
    </message>
    <message>
        <source>Frame info</source>
        <translation>Kuvan tiedot</translation>
    </message>
    <message>
        <source>Horiz/Vert</source>
        <translation>Vaaka/pysty</translation>
    </message>
    <message>
        <source>Run as AVI</source>
        <translation>Toista AVI:na</translation>
    </message>
    <message>
        <source>Flip frame (Normal)</source>
        <translation>Peilaa kuva (normaali)</translation>
    </message>
    <message>
        <source>Convert frame to (Normal)</source>
        <translation>Muunna kuva (normaali)</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Lopeta</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Sisältö</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Tietoja</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Kaappaa</translation>
    </message>
    <message>
        <source>Optimize frame&apos;s color</source>
        <translation>Optimoi kuvan värit</translation>
    </message>
    <message>
        <source>Colors of %n</source>
        <translation>Värit: %n</translation>
    </message>
    <message>
        <source>Creeping line</source>
        <translation>Juokseva teksti</translation>
    </message>
    <message>
        <source>Add text</source>
        <translation>Lisää teksti</translation>
    </message>
    <message>
        <source>Add %n of creeping line</source>
        <translation>Lisää juoksevaa tekstiä: %n</translation>
    </message>
    <message>
        <source>Adding frames with Alpha blending</source>
        <translation>Kuvien lisäys alfasekoituksella</translation>
    </message>
    <message>
        <source>Add %n with Alpha blending</source>
        <translation>Lisää alfasekoituksella: %n</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normaali</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Vaaka</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Pysty</translation>
    </message>
    <message>
        <source>Horizontal+Vertical</source>
        <translation>Vaaka+pysty</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>Käänteinen</translation>
    </message>
    <message>
        <source>GreyScale</source>
        <translation>Harmaasävy</translation>
    </message>
    <message>
        <source>Clone frame</source>
        <translation>Monista kuva</translation>
    </message>
    <message>
        <source>Clone %n</source>
        <translation>Monista %n</translation>
    </message>
    <message>
        <source>Flip %n</source>
        <translation>Peilaa %n</translation>
    </message>
    <message>
        <source>Convert %n</source>
        <translation>Muunna %n</translation>
    </message>
    <message>
        <source>Save frame</source>
        <translation>Tallenna kuva</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopioi</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Lisää</translation>
    </message>
    <message>
        <source>Add %n</source>
        <translation>Lisää %n</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Liitä</translation>
    </message>
    <message>
        <source>Insert %n</source>
        <translation>Liitä %n</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Poista</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Päivitä</translation>
    </message>
    <message>
        <source>Refresh frame</source>
        <translation>Päivitä kuva</translation>
    </message>
    <message>
        <source>Refresh %n</source>
        <translation>Päivitä %n</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Ylös</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Alas</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Valitse kaikki</translation>
    </message>
    <message>
        <source>Frame options</source>
        <translation>Kuvan asetukset</translation>
    </message>
    <message>
        <source>Frame options of %n</source>
        <translation>Kuvan asetukset: %n</translation>
    </message>
    <message>
        <source>Frame origin</source>
        <translation>Kuvan alkuperä</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Tiedot</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Kumoa</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Tee uudelleen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historia</translation>
    </message>
    <message>
        <source>The steps that Undo and Redo go through</source>
        <translation>Vaiheet, joiden läpi Kumoa ja Tee uudelleen kulkevat</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Järjestelmä</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Luo</translation>
    </message>
    <message>
        <source>Create &amp; Save</source>
        <translation>Luo ja tallenna</translation>
    </message>
    <message>
        <source>Create &amp;&amp; Save</source>
        <translation>Luo &amp;&amp; tallenna</translation>
    </message>
    <message>
        <source>Run as AVI file</source>
        <translation>Toista AVI-tiedostona</translation>
    </message>
    <message>
        <source>Run as animated GIF file</source>
        <translation>Toista animoituna GIF-tiedostona</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Toista</translation>
    </message>
    <message>
        <source>Run as AVI	Ctrl+R</source>
        <translation>Toista AVI:na	Ctrl+R</translation>
    </message>
    <message>
        <source>Run as animated GIF	Ctrl+M</source>
        <translation>Toista animoituna GIF:nä	Ctrl+M</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Tauko</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Pysäytä</translation>
    </message>
    <message>
        <source>Add sound into AVI</source>
        <translation>Lisää ääni AVI:in</translation>
    </message>
    <message>
        <source>Add sound into AVI file</source>
        <translation>Lisää ääni AVI-tiedostoon</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Uusi</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Uusi projekti</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Avaa</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Avaa projekti</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Tallenna projekti</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Tallenna nimellä</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Tallenna nimellä</translation>
    </message>
    <message>
        <source>Project options</source>
        <translation>Projektin asetukset</translation>
    </message>
    <message>
        <source>Colour scheme</source>
        <translation>Värimaailma</translation>
    </message>
</context>
<context>
    <name>CommandLayout</name>
    <message>
        <source>Run</source>
        <translation>Toista</translation>
    </message>
    <message>
        <source>Flip frame</source>
        <translation>Peilaa kuva</translation>
    </message>
    <message>
        <source>Convert frame to</source>
        <translation>Muunna kuva</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Information</source>
        <translation>Tiedoksi</translation>
    </message>
    <message>
        <source>Project files (*.mcp)</source>
        <translation>Projektitiedostot (*.mcp)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Avaa</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Tallenna nimellä</translation>
    </message>
    <message>
        <source>Save changes to project?</source>
        <translation>Tallennetaanko projektin muutokset?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Virhe</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Avaa kansio</translation>
    </message>
    <message>
        <source>All (*.png *.gif *.jpg *.jpeg *.bmp *.ico);;Portable Network Graphics (*.png);;GIF Image (*.gif);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico)</source>
        <translation>Kaikki (*.png *.gif *.jpg *.jpeg *.bmp *.ico);;Portable Network Graphics (*.png);;GIF-kuva (*.gif);;JPEG-kuvatiedosto (*.jpg);;JPEG-kuvatiedosto (*.jpeg);;Bittikartat (*.bmp);;Kuvakkeet (*.ico)</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>Refresh</source>
        <translation>Päivitä</translation>
    </message>
    <message>
        <source>Move frame</source>
        <translation>Siirrä kuva</translation>
    </message>
</context>
<context>
    <name>EditHistory</name>
    <message>
        <source>1 frame</source>
        <translation>1 kuva</translation>
    </message>
    <message>
        <source>%1 frames</source>
        <translation>%1 kuvaa</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Muokkaus</translation>
    </message>
</context>
<context>
    <name>EffectsCommands</name>
    <message>
        <source>Adding frames with Alpha blending</source>
        <translation>Kuvien lisäys alfasekoituksella</translation>
    </message>
    <message>
        <source>Creeping line</source>
        <translation>Juokseva teksti</translation>
    </message>
</context>
<context>
    <name>ExportFormParts</name>
    <message>
        <source>by default</source>
        <translation>oletus</translation>
    </message>
    <message>
        <source>Show always</source>
        <translation>Näytä aina</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Tallenna</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
</context>
<context>
    <name>FitUnderField</name>
    <message>
        <source>any size</source>
        <translation>mikä tahansa koko</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> Mt</translation>
    </message>
    <message>
        <source>The file is made as good as fits in this size; 0: any size</source>
        <translation>Tiedostosta tehdään niin hyvä kuin tähän kokoon mahtuu; 0: mikä tahansa koko</translation>
    </message>
    <message>
        <source>&amp;Fit under</source>
        <translation>&amp;Kokoraja</translation>
    </message>
</context>
<context>
    <name>FontDialog</name>
    <message>
        <source>Color</source>
        <translation>Väri</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fontti</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>Väri…</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Väri:</translation>
    </message>
</context>
<context>
    <name>FrameEffectsCommands</name>
    <message>
        <source>Flip frame</source>
        <translation>Peilaa kuva</translation>
    </message>
    <message>
        <source>Convert frame to</source>
        <translation>Muunna kuva</translation>
    </message>
</context>
<context>
    <name>FrameOptionsCommand</name>
    <message>
        <source>Frame options</source>
        <translation>Kuvan asetukset</translation>
    </message>
</context>
<context>
    <name>GenerateCommand</name>
    <message>
        <source>Generate AVI</source>
        <translation>Luo AVI</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>Animoitu GIF</translation>
    </message>
    <message>
        <source>Not enough memory to build the animated GIF.</source>
        <translation>Muisti ei riitä animoidun GIF:n luomiseen.</translation>
    </message>
    <message>
        <source>Generate animated GIF</source>
        <translation>Luo animoitu GIF</translation>
    </message>
    <message>
        <source>Generated </source>
        <translation>Luotu: </translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Information</source>
        <translation>Tiedoksi</translation>
    </message>
    <message>
        <source>The help pages are missing from this build of Pelko.</source>
        <translation>Tästä Pelkon käännöksestä puuttuvat ohjesivut.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Tietoja</translation>
    </message>
    <message>
        <source>GIF and AVI animator.&lt;br&gt;Build %1, Qt %2.</source>
        <translation>GIF- ja AVI-animaattori.&lt;br&gt;Versio %1, Qt %2.</translation>
    </message>
</context>
<context>
    <name>HistoryCommands</name>
    <message>
        <source>(start)</source>
        <translation>(alku)</translation>
    </message>
    <message>
        <source>Undo </source>
        <translation>Kumoa: </translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Kumoa</translation>
    </message>
    <message>
        <source>Redo </source>
        <translation>Tee uudelleen: </translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Tee uudelleen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historia</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>The language changes the next time Pelko starts.</source>
        <translation>Kieli vaihtuu, kun Pelko käynnistetään seuraavan kerran.</translation>
    </message>
</context>
<context>
    <name>NumbersForm</name>
    <message>
        <source>Information</source>
        <translation>Tiedoksi</translation>
    </message>
</context>
<context>
    <name>OptionsForm</name>
    <message>
        <source>A&amp;VI</source>
        <translation>A&amp;VI</translation>
    </message>
    <message>
        <source>A&amp;nimated GIF</source>
        <translation>A&amp;nimoitu GIF</translation>
    </message>
    <message>
        <source>&amp;BMP</source>
        <translation>&amp;BMP</translation>
    </message>
    <message>
        <source>&amp;JPG</source>
        <translation>&amp;JPG</translation>
    </message>
    <message>
        <source>G&amp;IF</source>
        <translation>G&amp;IF</translation>
    </message>
    <message>
        <source>&amp;PNG</source>
        <translation>&amp;PNG</translation>
    </message>
</context>
<context>
    <name>OutputDialogs</name>
    <message>
        <source>

Try again?</source>
        <translation>

Yritetäänkö uudelleen?</translation>
    </message>
</context>
<context>
    <name>PelkoApplication</name>
    <message>
        <source>Error</source>
        <translation>Virhe</translation>
    </message>
</context>
<context>
    <name>ProjectCommands</name>
    <message>
        <source>Project options</source>
        <translation>Projektin asetukset</translation>
    </message>
</context>
<context>
    <name>ReopenMenu</name>
    <message>
        <source>(empty)</source>
        <translation>(tyhjä)</translation>
    </message>
</context>
<context>
    <name>SaveFrameCommand</name>
    <message>
        <source>Save frame</source>
        <translation>Tallenna kuva</translation>
    </message>
</context>
<context>
    <name>TextForm</name>
    <message>
        <source>left to right</source>
        <translation>vasemmalta oikealle</translation>
    </message>
    <message>
        <source>right to left</source>
        <translation>oikealta vasemmalle</translation>
    </message>
    <message>
        <source>top to bottom</source>
        <translation>ylhäältä alas</translation>
    </message>
    <message>
        <source>bottom to top</source>
        <translation>alhaalta ylös</translation>
    </message>
</context>
<context>
    <name>WorkRunner</name>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
    <message>
        <source>Frames: %1</source>
        <translation>Kuvia: %1</translation>
    </message>
    <message>
        <source>Frame %1 of %2</source>
        <translation>Kuva %1/%2</translation>
    </message>
</context>
<context>
    <name>pelko::CaptureCommand</name>
    <message>
        <source>One cannot create </source>
        <translation>Ei voi luoda: </translation>
    </message>
    <message>
        <source>There is no screen to grab.</source>
        <translation>Kaapattavaa näyttöä ei ole.</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Kaappaa</translation>
    </message>
    <message>
        <source>It was created the next file: %1</source>
        <translation>Luotiin tiedosto: %1</translation>
    </message>
</context>
<context>
    <name>pelko::CardAccessible</name>
    <message>
        <source>Frame %1, %2 msec, selected</source>
        <translation>Kuva %1, %2 ms, valittu</translation>
    </message>
    <message>
        <source>Frame %1, %2 msec</source>
        <translation>Kuva %1, %2 ms</translation>
    </message>
</context>
<context>
    <name>pelko::CodecWindow</name>
    <message>
        <source>Video Compression</source>
        <translation>Videon pakkaus</translation>
    </message>
    <message>
        <source>Codec&apos;s default</source>
        <translation>Koodekin oletus</translation>
    </message>
    <message>
        <source> frames</source>
        <translation> kuvaa</translation>
    </message>
    <message>
        <source>Compressor:</source>
        <translation>Pakkaaja:</translation>
    </message>
    <message>
        <source>Compression quality:</source>
        <translation>Pakkauksen laatu:</translation>
    </message>
    <message>
        <source>Key frame every</source>
        <translation>Avainkuva joka</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
</context>
<context>
    <name>pelko::ColourSchemeFollower</name>
    <message>
        <source>System</source>
        <translation>Järjestelmä</translation>
    </message>
    <message>
        <source>Light or dark window colours, as the desktop prefers</source>
        <translation>Vaaleat tai tummat ikkunavärit työpöydän mukaan</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Vaalea</translation>
    </message>
    <message>
        <source>Light window colours</source>
        <translation>Vaaleat ikkunavärit</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Tumma</translation>
    </message>
    <message>
        <source>Dark window colours</source>
        <translation>Tummat ikkunavärit</translation>
    </message>
</context>
<context>
    <name>pelko::FrameStrip</name>
    <message>
        <source>Frame #%1</source>
        <translation>Kuva nro %1</translation>
    </message>
    <message>
        <source>%1 msec</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Frame options</source>
        <translation>Kuvan asetukset</translation>
    </message>
    <message>
        <source>Optimize frame&apos;s color</source>
        <translation>Optimoi kuvan värit</translation>
    </message>
</context>
<context>
    <name>pelko::HelpWindow</name>
    <message>
        <source>Pelko Help</source>
        <translation>Pelkon ohje</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Takaisin</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sisällys</translation>
    </message>
</context>
<context>
    <name>pelko::OutputFileDialog</name>
    <message>
        <source>Save in AVI or GIF file</source>
        <translation>Tallenna AVI- tai GIF-tiedostoon</translation>
    </message>
    <message>
        <source>Audio/Video Interleaved file(*.avi);;Animated GIF(*.gif);;Animated WebP(*.webp);;Animated PNG(*.apng);;MP4 video(*.mp4);;WebM video(*.webm)</source>
        <translation>Audio/Video Interleaved -tiedosto(*.avi);;Animoitu GIF(*.gif);;Animoitu WebP(*.webp);;Animoitu PNG(*.apng);;MP4-video(*.mp4);;WebM-video(*.webm)</translation>
    </message>
</context>
<context>
    <name>pelko::PlaybackController</name>
    <message>
        <source>Run as GIF</source>
        <translation>Toista GIF:nä</translation>
    </message>
    <message>
        <source>Run as AVI</source>
        <translation>Toista AVI:na</translation>
    </message>
</context>
<context>
    <name>pelko::SaveFrameDialog</name>
    <message>
        <source>Save frame</source>
        <translation>Tallenna kuva</translation>
    </message>
    <message>
        <source>Bitmaps(*.bmp);;GIF Image(*.gif);;JPEG Image(*.jpg);;Portable Network Graphics(*.png)</source>
        <translation>Bittikartat(*.bmp);;GIF-kuva(*.gif);;JPEG-kuva(*.jpg);;Portable Network Graphics(*.png)</translation>
    </message>
</context>
<context>
    <name>pelko::SoundChooser</name>
    <message>
        <source>Load</source>
        <translation>Lataa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Toista</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Avaa</translation>
    </message>
    <message>
        <source>Audio files (*.wav)</source>
        <translation>Äänitiedostot (*.wav)</translation>
    </message>
    <message>
        <source>Duration of playback: %1 msec</source>
        <translation>Toiston kesto: %1 ms</translation>
    </message>
</context>
<context>
    <name>pelko::StripAccessible</name>
    <message>
        <source>Frames</source>
        <translation>Kuvat</translation>
    </message>
    <message>
        <source>The arrow keys, Home and End select a frame; Delete deletes the selected frames</source>
        <translation>Nuolinäppäimet, Home ja End valitsevat kuvan; Delete poistaa valitut kuvat</translation>
    </message>
</context>
<context>
    <name>pelko::TAVIForm</name>
    <message>
        <source>Pelko</source>
        <translation>Pelko</translation>
    </message>
    <message>
        <source>Not found file: </source>
        <translation>Tiedostoa ei löytynyt: </translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Uusi projekti</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Avaa</translation>
    </message>
    <message>
        <source>Add %n</source>
        <translation>Lisää %n</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Lisää</translation>
    </message>
    <message>
        <source>Insert %n</source>
        <translation>Liitä %n</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Liitä</translation>
    </message>
    <message>
        <source>Size: %1 x %2</source>
        <translation>Koko: %1 x %2</translation>
    </message>
    <message>
        <source>Playback: %1 msec</source>
        <translation>Toisto: %1 ms</translation>
    </message>
    <message>
        <source>Playback: %1 sec</source>
        <translation>Toisto: %1 s</translation>
    </message>
    <message>
        <source>Frame&apos;s number: %1</source>
        <translation>Kuvien määrä: %1</translation>
    </message>
</context>
<context>
    <name>pelko::TAniGIFForm</name>
    <message>
        <source>Optimizes all local color maps into a single global map</source>
        <translation>Yhdistää kaikki paikalliset väritaulukot yhdeksi yleiseksi taulukoksi</translation>
    </message>
    <message>
        <source>Replace frame similarities with transparency</source>
        <translation>Korvaa kuvien yhtäläisyydet läpinäkyvyydellä</translation>
    </message>
    <message>
        <source>Remove unused transparent areas</source>
        <translation>Poista käyttämättömät läpinäkyvät alueet</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Lomitettu</translation>
    </message>
    <message>
        <source>Infinite loop</source>
        <translation>Loputon silmukka</translation>
    </message>
    <message>
        <source>Smaller file</source>
        <translation>Pienempi tiedosto</translation>
    </message>
    <message>
        <source>How far a pixel&apos;s colour may move for a smaller file: stronger keeps more of the frame before and uses fewer colours</source>
        <translation>Kuinka paljon pikselin väri saa muuttua pienemmän tiedoston hyväksi: voimakkaampi säilyttää enemmän edellisestä kuvasta ja käyttää vähemmän värejä</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Tiedoksi</translation>
    </message>
    <message>
        <source>Number loops</source>
        <translation>Silmukoiden määrä</translation>
    </message>
    <message>
        <source>Show the animation at its own size</source>
        <translation>Näytä animaatio omassa koossaan</translation>
    </message>
    <message>
        <source>by default</source>
        <translation>oletus</translation>
    </message>
    <message>
        <source>Show always</source>
        <translation>Näytä aina</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Tallenna</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
</context>
<context>
    <name>pelko::TAnimationOptionsForm</name>
    <message>
        <source>&amp;Lossless</source>
        <translation>&amp;Häviötön</translation>
    </message>
    <message>
        <source>&amp;Smallest file (slower)</source>
        <translation>&amp;Pienin tiedosto (hitaampi)</translation>
    </message>
    <message>
        <source>first frame only</source>
        <translation>vain ensimmäinen kuva</translation>
    </message>
    <message>
        <source>&amp;Quality (lossless: effort)</source>
        <translation>&amp;Laatu (häviötön: työmäärä)</translation>
    </message>
    <message>
        <source>&amp;Key frame every</source>
        <translation>&amp;Avainkuva joka</translation>
    </message>
    <message>
        <source>&amp;Compression level</source>
        <translation>&amp;Pakkaustaso</translation>
    </message>
    <message>
        <source>&amp;Quality (CRF, lower is better)</source>
        <translation>&amp;Laatu (CRF, pienempi on parempi)</translation>
    </message>
    <message>
        <source>&amp;Preset</source>
        <translation>&amp;Esiasetus</translation>
    </message>
    <message>
        <source>&amp;Estimate sizes</source>
        <translation>Arvioi k&amp;oot</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Tallenna</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
</context>
<context>
    <name>pelko::TAviOptionsForm</name>
    <message>
        <source>msec</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Window of selecting codec</source>
        <translation>Koodekin valintaikkuna</translation>
    </message>
    <message>
        <source>Background sound</source>
        <translation>Taustaääni</translation>
    </message>
    <message>
        <source>Add to file</source>
        <translation>Lisää tiedostoon</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Tallenna</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
    <message>
        <source>&amp;Frame duration</source>
        <translation>&amp;Kuvan kesto</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Näytä</translation>
    </message>
    <message>
        <source>Show al&amp;ways</source>
        <translation>Näytä &amp;aina</translation>
    </message>
</context>
<context>
    <name>pelko::TBMPForm</name>
    <message>
        <source>Pixel format</source>
        <translation>Pikselimuoto</translation>
    </message>
    <message>
        <source>%1 bit</source>
        <translation>%1 bittiä</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Ennen</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Jälkeen</translation>
    </message>
</context>
<context>
    <name>pelko::TDelayForm</name>
    <message>
        <source>&amp;Center</source>
        <translation>&amp;Keskitä</translation>
    </message>
    <message>
        <source>&amp;Fill</source>
        <translation>&amp;Täytä</translation>
    </message>
    <message>
        <source>&amp;Scale frame to fit (without preview)</source>
        <translation>&amp;Sovita kuva (ilman esikatselua)</translation>
    </message>
    <message>
        <source>&amp;Time (msec)</source>
        <translation>&amp;Aika (ms)</translation>
    </message>
    <message>
        <source>Disposal and size (in pixels)</source>
        <translation>Sijainti ja koko (pikseleinä)</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Vasen</translation>
    </message>
    <message>
        <source>T&amp;op</source>
        <translation>&amp;Ylä</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>&amp;Leveys</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>K&amp;orkeus</translation>
    </message>
</context>
<context>
    <name>pelko::TFormAddSound</name>
    <message>
        <source>Adding of sound into AVI file</source>
        <translation>Äänen lisäys AVI-tiedostoon</translation>
    </message>
    <message>
        <source>Background sound</source>
        <translation>Taustaääni</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
</context>
<context>
    <name>pelko::TFormAlpha</name>
    <message>
        <source>Adding frames with alpha blending</source>
        <translation>Kuvien lisäys alfasekoituksella</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
    <message>
        <source>Frame&apos;s</source>
        <translation>Kuvat</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Näyttö</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Tausta</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Lisää</translation>
    </message>
    <message>
        <source>&amp;number</source>
        <translation>&amp;määrä</translation>
    </message>
    <message>
        <source>&amp;time (msec)</source>
        <translation>&amp;aika (ms)</translation>
    </message>
    <message>
        <source>&amp;show up</source>
        <translation>&amp;esiin</translation>
    </message>
    <message>
        <source>&amp;hide up</source>
        <translation>&amp;piiloon</translation>
    </message>
    <message>
        <source>Set&amp;Color</source>
        <translation>Aseta &amp;väri</translation>
    </message>
</context>
<context>
    <name>pelko::TFormCapture</name>
    <message>
        <source>Settings for capture</source>
        <translation>Kaappauksen asetukset</translation>
    </message>
    <message>
        <source>Size of capture area</source>
        <translation>Kaappausalueen koko</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Vasen</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Ylä</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Leveys</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Korkeus</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automaattinen</translation>
    </message>
    <message>
        <source>With cursor</source>
        <translation>Osoittimen kanssa</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Tallenna jatkuvasti</translation>
    </message>
    <message>
        <source>Record at a steady rate from Capture to Finish</source>
        <translation>Tallenna tasaisella tahdilla Kaappaa-painikkeesta Valmis-painikkeeseen</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Kaappaa</translation>
    </message>
    <message>
        <source>Periodicity (msec)</source>
        <translation>Väli (ms)</translation>
    </message>
    <message>
        <source>Max frames</source>
        <translation>Kuvia enintään</translation>
    </message>
    <message>
        <source>Frames a second</source>
        <translation>Kuvaa sekunnissa</translation>
    </message>
    <message>
        <source>AVI</source>
        <translation>AVI</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>Animoitu GIF</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Tiedostopääte</translation>
    </message>
    <message>
        <source>File in WORK folder</source>
        <translation>Tiedosto WORK-kansiossa</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nimi</translation>
    </message>
    <message>
        <source>Duration of frame (msec)</source>
        <translation>Kuvan kesto (ms)</translation>
    </message>
    <message>
        <source>Add to project when done</source>
        <translation>Lisää projektiin lopuksi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
</context>
<context>
    <name>pelko::TFormHandleCapture</name>
    <message>
        <source>Capture</source>
        <translation>Kaappaa</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Tauko</translation>
    </message>
    <message>
        <source>Finish and create</source>
        <translation>Valmis ja luo</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Valmis</translation>
    </message>
</context>
<context>
    <name>pelko::TFormProperties</name>
    <message>
        <source>Origin</source>
        <translation>Alkuperä</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Polku:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nimi:</translation>
    </message>
    <message>
        <source>Frame in file:</source>
        <translation>Kuva tiedostossa:</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Efektit</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>Peilaus:</translation>
    </message>
    <message>
        <source>Inverse:</source>
        <translation>Käänteinen:</translation>
    </message>
    <message>
        <source>Grey:</source>
        <translation>Harmaa:</translation>
    </message>
</context>
<context>
    <name>pelko::TFormText</name>
    <message>
        <source>Adding of frames with text</source>
        <translation>Tekstikuvien lisäys</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Lisää</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
    <message>
        <source>Set text</source>
        <translation>Aseta teksti</translation>
    </message>
    <message>
        <source>Direction from</source>
        <translation>Suunta</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Sijainti</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Teksti</translation>
    </message>
    <message>
        <source>Start left</source>
        <translation>Alku vasemmalta</translation>
    </message>
    <message>
        <source>Start top</source>
        <translation>Alku ylhäältä</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Kuva</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Vasen</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Ylä</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Leveys</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Korkeus</translation>
    </message>
    <message>
        <source>Select font</source>
        <translation>Valitse fontti</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Taustaväri</translation>
    </message>
    <message>
        <source>Show background</source>
        <translation>Näytä tausta</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>Muut</translation>
    </message>
    <message>
        <source>Frames number</source>
        <translation>Kuvien määrä</translation>
    </message>
    <message>
        <source>Frame duration</source>
        <translation>Kuvan kesto</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Oletus</translation>
    </message>
    <message>
        <source>by default</source>
        <translation>oletus</translation>
    </message>
</context>
<context>
    <name>pelko::TGifOptionForm</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Tallenna</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Ennen</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Jälkeen</translation>
    </message>
    <message>
        <source>Reduction:</source>
        <translation>Vähennys:</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Pakkaus</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>RLE</source>
        <translation>RLE</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Läpinäkyvä</translation>
    </message>
    <message>
        <source>by default</source>
        <translation>oletus</translation>
    </message>
    <message>
        <source>Show always</source>
        <translation>Näytä aina</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
    <message>
        <source>RGB: %1 %2 %3</source>
        <translation>RGB: %1 %2 %3</translation>
    </message>
    <message>
        <source>%1 colors</source>
        <translation>%1 väriä</translation>
    </message>
    <message>
        <source>Dither:</source>
        <translation>Rasterointi:</translation>
    </message>
    <message>
        <source>Colors:</source>
        <translation>Värit:</translation>
    </message>
    <message>
        <source>Disposal:</source>
        <translation>Hävitys:</translation>
    </message>
</context>
<context>
    <name>pelko::TJPGForm</name>
    <message>
        <source>Compression/Quality</source>
        <translation>Pakkaus/laatu</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Ennen</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Jälkeen</translation>
    </message>
    <message>
        <source>File size: %1 bytes</source>
        <translation>Tiedoston koko: %1 tavua</translation>
    </message>
</context>
<context>
    <name>pelko::TOptionsForm</name>
    <message>
        <source>Project options</source>
        <translation>Projektin asetukset</translation>
    </message>
    <message>
        <source>&amp;Fix at first frame</source>
        <translation>&amp;Kiinnitä ensimmäiseen kuvaan</translation>
    </message>
    <message>
        <source>Frame&apos;s size</source>
        <translation>Kuvan koko</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>&amp;Leveys</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>K&amp;orkeus</translation>
    </message>
    <message>
        <source>&amp;Scale frame to fit (if frame&apos;s size is smaller than image&apos;s one)</source>
        <translation>&amp;Sovita kuva (jos kuvan koko on pienempi kuin alkuperäisen)</translation>
    </message>
    <message>
        <source>&amp;AVI</source>
        <translation>&amp;AVI</translation>
    </message>
    <message>
        <source>Animated &amp;GIF (when adding or inserting)</source>
        <translation>Animoitu &amp;GIF (lisättäessä tai liitettäessä)</translation>
    </message>
    <message>
        <source>File type and frame time (msec)</source>
        <translation>Tiedostotyyppi ja kuva-aika (ms)</translation>
    </message>
    <message>
        <source>Showing of the settings window</source>
        <translation>Asetusikkunan näyttäminen</translation>
    </message>
    <message>
        <source>by default</source>
        <translation>oletus</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peru</translation>
    </message>
</context>
<context>
    <name>pelko::TPNGForm</name>
    <message>
        <source>Interlace</source>
        <translation>Lomitus</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Käytä</translation>
    </message>
    <message>
        <source>Compression level</source>
        <translation>Pakkaustaso</translation>
    </message>
    <message>
        <source>9 - min file size, but max saving time</source>
        <translation>9 – pienin tiedosto, mutta pisin tallennusaika</translation>
    </message>
    <message>
        <source>0 - max file size, but min saving time</source>
        <translation>0 – suurin tiedosto, mutta lyhin tallennusaika</translation>
    </message>
    <message>
        <source>Transparent Color</source>
        <translation>Läpinäkyvä väri</translation>
    </message>
    <message>
        <source>Set color</source>
        <translation>Aseta väri</translation>
    </message>
</context>
<context>
    <name>pelko::TextCanvas</name>
    <message>
        <source>Double click to set a background color</source>
        <translation>Kaksoisnapsauta asettaaksesi taustavärin</translation>
    </message>
</context>
</TS>
