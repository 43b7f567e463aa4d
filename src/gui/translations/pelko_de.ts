<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AnimationCommands</name>
    <message>
        <source>The tool works on the %1 selected frames.</source>
        <translation>Das Werkzeug wirkt auf die %1 ausgewählten Bilder.</translation>
    </message>
    <message>
        <source>The tool works on all %1 frames.</source>
        <translation>Das Werkzeug wirkt auf alle %1 Bilder.</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Beschneiden</translation>
    </message>
    <message>
        <source>Remove duplicate frames</source>
        <translation>Doppelte Bilder entfernen</translation>
    </message>
    <message>
        <source>Drop identical frames</source>
        <translation>Identische Bilder verwerfen</translation>
    </message>
    <message>
        <source>Frames at the start and the end that differ from their neighbour by no more than the tolerance are removed.</source>
        <translation>Bilder am Anfang und am Ende, die sich von ihrem Nachbarn höchstens um die Toleranz unterscheiden, werden entfernt.</translation>
    </message>
    <message>
        <source>Each run of frames that differ from its first frame by no more than the tolerance becomes its first frame.</source>
        <translation>Jede Folge von Bildern, die sich von ihrem ersten Bild höchstens um die Toleranz unterscheiden, wird zu diesem ersten Bild.</translation>
    </message>
    <message>
        <source> Their time goes to the frame that stays, so the animation keeps its timing.</source>
        <translation> Ihre Zeit geht auf das verbleibende Bild über, so behält die Animation ihr Timing.</translation>
    </message>
    <message>
        <source> Every frame of an AVI lasts the AVI frame time: the animation gets shorter by the frames dropped.</source>
        <translation> Jedes Bild eines AVI dauert die AVI-Bildzeit: Die Animation wird um die verworfenen Bilder kürzer.</translation>
    </message>
    <message>
        <source>Tolerance (0: identical pixels)</source>
        <translation>Toleranz (0: identische Pixel)</translation>
    </message>
    <message>
        <source>Times in percent</source>
        <translation>Zeiten in Prozent</translation>
    </message>
    <message>
        <source>Change speed</source>
        <translation>Geschwindigkeit ändern</translation>
    </message>
    <message>
        <source>The frames&apos; times are multiplied by the percentage (50 plays twice as fast).
</source>
        <translation>Die Zeiten der Bilder werden mit dem Prozentsatz multipliziert (50 spielt doppelt so schnell).
</translation>
    </message>
    <message>
        <source>Time (msec)</source>
        <translation>Zeit (ms)</translation>
    </message>
    <message>
        <source>Frame time</source>
        <translation>Bildzeit</translation>
    </message>
    <message>
        <source>Drop every Nth frame, N</source>
        <translation>Jedes N-te Bild verwerfen, N</translation>
    </message>
    <message>
        <source>Drop every Nth frame</source>
        <translation>Jedes N-te Bild verwerfen</translation>
    </message>
    <message>
        <source>Each dropped frame&apos;s time goes to the frame before it.
</source>
        <translation>Die Zeit jedes verworfenen Bildes geht auf das Bild davor über.
</translation>
    </message>
    <message>
        <source>From frame</source>
        <translation>Von Bild</translation>
    </message>
    <message>
        <source>To frame</source>
        <translation>Bis Bild</translation>
    </message>
    <message>
        <source>Delete frames</source>
        <translation>Bilder löschen</translation>
    </message>
    <message>
        <source>Select frames</source>
        <translation>Bilder auswählen</translation>
    </message>
    <message>
        <source>Frames From to To (both included) are deleted.</source>
        <translation>Die Bilder von „Von“ bis „Bis“ (beide eingeschlossen) werden gelöscht.</translation>
    </message>
    <message>
        <source>Frames From to To (both included) are selected: the tools work on them.</source>
        <translation>Die Bilder von „Von“ bis „Bis“ (beide eingeschlossen) werden ausgewählt: Die Werkzeuge wirken auf sie.</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Crop canvas</source>
        <translation>Leinwand zuschneiden</translation>
    </message>
    <message>
        <source>The canvas of %1 x %2 is cut to the rectangle; the pictures stay where they are on it.</source>
        <translation>Die Leinwand von %1 x %2 wird auf das Rechteck zugeschnitten; die Bilder bleiben, wo sie darauf liegen.</translation>
    </message>
    <message>
        <source>Resize animation</source>
        <translation>Animationsgröße ändern</translation>
    </message>
    <message>
        <source>Every frame is scaled with the canvas; the source pictures stay as they are.</source>
        <translation>Jedes Bild wird mit der Leinwand skaliert; die Quellbilder bleiben unverändert.</translation>
    </message>
    <message>
        <source>Yo-yo</source>
        <translation>Jo-Jo</translation>
    </message>
    <message>
        <source>Reverse frames</source>
        <translation>Bilder umkehren</translation>
    </message>
</context>
<context>
    <name>AnimationOutput</name>
    <message>
        <source>Estimating sizes</source>
        <translation>Größen werden geschätzt</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>Trim...</source>
        <translation>Beschneiden …</translation>
    </message>
    <message>
        <source>Remove repeated frames at the start and the end</source>
        <translation>Wiederholte Bilder am Anfang und am Ende entfernen</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Beschneiden</translation>
    </message>
    <message>
        <source>Remove duplicate frames...</source>
        <translation>Doppelte Bilder entfernen …</translation>
    </message>
    <message>
        <source>Make each run of repeated frames one frame (in an AVI: drop identical frames)</source>
        <translation>Jede Folge wiederholter Bilder zu einem Bild machen (in einem AVI: identische Bilder verwerfen)</translation>
    </message>
    <message>
        <source>Remove duplicates</source>
        <translation>Doppelte entfernen</translation>
    </message>
    <message>
        <source>Change speed...</source>
        <translation>Geschwindigkeit ändern …</translation>
    </message>
    <message>
        <source>Multiply the frames&apos; times by a percentage</source>
        <translation>Die Zeiten der Bilder mit einem Prozentsatz multiplizieren</translation>
    </message>
    <message>
        <source>Change speed</source>
        <translation>Geschwindigkeit ändern</translation>
    </message>
    <message>
        <source>Frame time...</source>
        <translation>Bildzeit …</translation>
    </message>
    <message>
        <source>Give the frames one time</source>
        <translation>Allen Bildern dieselbe Zeit geben</translation>
    </message>
    <message>
        <source>Frame time</source>
        <translation>Bildzeit</translation>
    </message>
    <message>
        <source>Drop every Nth frame...</source>
        <translation>Jedes N-te Bild verwerfen …</translation>
    </message>
    <message>
        <source>Drop every Nth frame, its time to the frame before</source>
        <translation>Jedes N-te Bild verwerfen, seine Zeit geht an das Bild davor</translation>
    </message>
    <message>
        <source>Drop every Nth frame</source>
        <translation>Jedes N-te Bild verwerfen</translation>
    </message>
    <message>
        <source>Select frames...</source>
        <translation>Bilder auswählen …</translation>
    </message>
    <message>
        <source>Select frames by number</source>
        <translation>Bilder nach Nummer auswählen</translation>
    </message>
    <message>
        <source>Select frames</source>
        <translation>Bilder auswählen</translation>
    </message>
    <message>
        <source>Delete frames...</source>
        <translation>Bilder löschen …</translation>
    </message>
    <message>
        <source>Delete frames by number</source>
        <translation>Bilder nach Nummer löschen</translation>
    </message>
    <message>
        <source>Delete %n</source>
        <translation>%n löschen</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Umkehren</translation>
    </message>
    <message>
        <source>Reverse the order of the frames</source>
        <translation>Die Reihenfolge der Bilder umkehren</translation>
    </message>
    <message>
        <source>Yo-yo</source>
        <translation>Jo-Jo</translation>
    </message>
    <message>
        <source>Append the frames backwards, so the loop goes there and back</source>
        <translation>Die Bilder rückwärts anhängen, damit die Schleife hin und zurück läuft</translation>
    </message>
    <message>
        <source>Crop canvas...</source>
        <translation>Leinwand zuschneiden …</translation>
    </message>
    <message>
        <source>Cut the canvas to a rectangle</source>
        <translation>Die Leinwand auf ein Rechteck zuschneiden</translation>
    </message>
    <message>
        <source>Crop canvas</source>
        <translation>Leinwand zuschneiden</translation>
    </message>
    <message>
        <source>Resize animation...</source>
        <translation>Animationsgröße ändern …</translation>
    </message>
    <message>
        <source>Scale the whole animation to a new size</source>
        <translation>Die ganze Animation auf eine neue Größe skalieren</translation>
    </message>
    <message>
        <source>Resize animation</source>
        <translation>Animationsgröße ändern</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>Erneut öffnen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Effe&amp;cts</source>
        <translation>&amp;Effekte</translation>
    </message>
    <message>
        <source>Flip frame</source>
        <translation>Bild spiegeln</translation>
    </message>
    <message>
        <source>Convert frame to</source>
        <translation>Bild umwandeln in</translation>
    </message>
    <message>
        <source>&amp;Animation</source>
        <translation>&amp;Animation</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Wiedergabe</translation>
    </message>
    <message>
        <source>&amp;Tool</source>
        <translation>Wer&amp;kzeuge</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Frame info</source>
        <translation>Bildinformationen</translation>
    </message>
    <message>
        <source>Horiz/Vert</source>
        <translation>Horiz./Vert.</translation>
    </message>
    <message>
        <source>Run as AVI</source>
        <translation>Als AVI abspielen</translation>
    </message>
    <message>
        <source>Flip frame (Normal)</source>
        <translation>Bild spiegeln (Normal)</translation>
    </message>
    <message>
        <source>Convert frame to (Normal)</source>
        <translation>Bild umwandeln in (Normal)</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Optimize frame&apos;s color</source>
        <translation>Farben des Bildes optimieren</translation>
    </message>
    <message>
        <source>Colors of %n</source>
        <translation>Farben von %n</translation>
    </message>
    <message>
        <source>Creeping line</source>
        <translation>Laufschrift</translation>
    </message>
    <message>
        <source>Add text</source>
        <translation>Text hinzufügen</translation>
    </message>
    <message>
        <source>Add %n of creeping line</source>
        <translation>%n Laufschrift hinzufügen</translation>
    </message>
    <message>
        <source>Adding frames with Alpha blending</source>
        <translation>Bilder mit Alpha-Überblendung hinzufügen</translation>
    </message>
    <message>
        <source>Add %n with Alpha blending</source>
        <translation>%n mit Alpha-Überblendung hinzufügen</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>Horizontal+Vertical</source>
        <translation>Horizontal+Vertikal</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>Invertiert</translation>
    </message>
    <message>
        <source>GreyScale</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>Clone frame</source>
        <translation>Bild klonen</translation>
    </message>
    <message>
        <source>Clone %n</source>
        <translation>%n klonen</translation>
    </message>
    <message>
        <source>Flip %n</source>
        <translation>%n spiegeln</translation>
    </message>
    <message>
        <source>Convert %n</source>
        <translation>%n umwandeln</translation>
    </message>
    <message>
        <source>Save frame</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add %n</source>
        <translation>%n hinzufügen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Insert %n</source>
        <translation>%n einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Refresh frame</source>
        <translation>Bild aktualisieren</translation>
    </message>
    <message>
        <source>Refresh %n</source>
        <translation>%n aktualisieren</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Frame options</source>
        <translation>Bildoptionen</translation>
    </message>
    <message>
        <source>Frame options of %n</source>
        <translation>Bildoptionen von %n</translation>
    </message>
    <message>
        <source>Frame origin</source>
        <translation>Bildherkunft</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>The steps that Undo and Redo go through</source>
        <translation>Die Schritte, die Rückgängig und Wiederholen durchlaufen</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Erzeugen</translation>
    </message>
    <message>
        <source>Create &amp; Save</source>
        <translation>Erzeugen und speichern</translation>
    </message>
    <message>
        <source>Create &amp;&amp; Save</source>
        <translation>Erzeugen &amp;&amp; speichern</translation>
    </message>
    <message>
        <source>Run as AVI file</source>
        <translation>Als AVI-Datei abspielen</translation>
    </message>
    <message>
        <source>Run as animated GIF file</source>
        <translation>Als animierte GIF-Datei abspielen</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Run as AVI	Ctrl+R</source>
        <translation>Als AVI abspielen	Ctrl+R</translation>
    </message>
    <message>
        <source>Run as animated GIF	Ctrl+M</source>
        <translation>Als animiertes GIF abspielen	Ctrl+M</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Add sound into AVI</source>
        <translation>Ton in AVI einfügen</translation>
    </message>
    <message>
        <source>Add sound into AVI file</source>
        <translation>Ton in eine AVI-Datei einfügen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Project options</source>
        <translation>Projektoptionen</translation>
    </message>
    <message>
        <source>Colour scheme</source>
        <translation>Farbschema</translation>
    </message>
</context>
<context>
    <name>CommandLayout</name>
    <message>
        <source>Run</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Flip frame</source>
        <translation>Bild spiegeln</translation>
    </message>
    <message>
        <source>Convert frame to</source>
        <translation>Bild umwandeln in</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Project files (*.mcp)</source>
        <translation>Projektdateien (*.mcp)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Save changes to project?</source>
        <translation>Änderungen am Projekt speichern?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>All (*.png *.gif *.jpg *.jpeg *.bmp *.ico);;Portable Network Graphics (*.png);;GIF Image (*.gif);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico)</source>
        <translation>Alle (*.png *.gif *.jpg *.jpeg *.bmp *.ico);;Portable Network Graphics (*.png);;GIF-Bild (*.gif);;JPEG-Bilddatei (*.jpg);;JPEG-Bilddatei (*.jpeg);;Bitmaps (*.bmp);;Symbole (*.ico)</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Move frame</source>
        <translation>Bild verschieben</translation>
    </message>
</context>
<context>
    <name>EditHistory</name>
    <message>
        <source>1 frame</source>
        <translation>1 Bild</translation>
    </message>
    <message>
        <source>%1 frames</source>
        <translation>%1 Bilder</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeitung</translation>
    </message>
</context>
<context>
    <name>EffectsCommands</name>
    <message>
        <source>Adding frames with Alpha blending</source>
        <translation>Bilder mit Alpha-Überblendung hinzufügen</translation>
    </message>
    <message>
        <source>Creeping line</source>
        <translation>Laufschrift</translation>
    </message>
</context>
<context>
    <name>ExportFormParts</name>
    <message>
        <source>by default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Show always</source>
        <translation>Immer anzeigen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>FitUnderField</name>
    <message>
        <source>any size</source>
        <translation>beliebige Größe</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>The file is made as good as fits in this size; 0: any size</source>
        <translation>Die Datei wird so gut, wie es in diese Größe passt; 0: beliebige Größe</translation>
    </message>
    <message>
        <source>&amp;Fit under</source>
        <translation>&amp;Höchstgröße</translation>
    </message>
</context>
<context>
    <name>FontDialog</name>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>Farbe …</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Farbe:</translation>
    </message>
</context>
<context>
    <name>FrameEffectsCommands</name>
    <message>
        <source>Flip frame</source>
        <translation>Bild spiegeln</translation>
    </message>
    <message>
        <source>Convert frame to</source>
        <translation>Bild umwandeln in</translation>
    </message>
</context>
<context>
    <name>FrameOptionsCommand</name>
    <message>
        <source>Frame options</source>
        <translation>Bildoptionen</translation>
    </message>
</context>
<context>
    <name>GenerateCommand</name>
    <message>
        <source>Generate AVI</source>
        <translation>AVI erzeugen</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>Animiertes GIF</translation>
    </message>
    <message>
        <source>Not enough memory to build the animated GIF.</source>
        <translation>Nicht genug Speicher, um das animierte GIF zu erstellen.</translation>
    </message>
    <message>
        <source>Generate animated GIF</source>
        <translation>Animiertes GIF erzeugen</translation>
    </message>
    <message>
        <source>Generated </source>
        <translation>Erzeugt: </translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>The help pages are missing from this build of Pelko.</source>
        <translation>Die Hilfeseiten fehlen in diesem Build von Pelko.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>GIF and AVI animator.&lt;br&gt;Build %1, Qt %2.</source>
        <translation>GIF- und AVI-Animator.&lt;br&gt;Build %1, Qt %2.</translation>
    </message>
</context>
<context>
    <name>HistoryCommands</name>
    <message>
        <source>(start)</source>
        <translation>(Anfang)</translation>
    </message>
    <message>
        <source>Undo </source>
        <translation>Rückgängig: </translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo </source>
        <translation>Wiederholen: </translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>The language changes the next time Pelko starts.</source>
        <translation>Die Sprache ändert sich beim nächsten Start von Pelko.</translation>
    </message>
</context>
<context>
    <name>NumbersForm</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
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
        <translation>A&amp;nimiertes GIF</translation>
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

Erneut versuchen?</translation>
    </message>
</context>
<context>
    <name>PelkoApplication</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>ProjectCommands</name>
    <message>
        <source>Project options</source>
        <translation>Projektoptionen</translation>
    </message>
</context>
<context>
    <name>ReopenMenu</name>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
</context>
<context>
    <name>SaveFrameCommand</name>
    <message>
        <source>Save frame</source>
        <translation>Bild speichern</translation>
    </message>
</context>
<context>
    <name>TextForm</name>
    <message>
        <source>left to right</source>
        <translation>links nach rechts</translation>
    </message>
    <message>
        <source>right to left</source>
        <translation>rechts nach links</translation>
    </message>
    <message>
        <source>top to bottom</source>
        <translation>oben nach unten</translation>
    </message>
    <message>
        <source>bottom to top</source>
        <translation>unten nach oben</translation>
    </message>
</context>
<context>
    <name>WorkRunner</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Frames: %1</source>
        <translation>Bilder: %1</translation>
    </message>
    <message>
        <source>Frame %1 of %2</source>
        <translation>Bild %1 von %2</translation>
    </message>
</context>
<context>
    <name>pelko::CaptureCommand</name>
    <message>
        <source>One cannot create </source>
        <translation>Nicht anlegbar: </translation>
    </message>
    <message>
        <source>There is no screen to grab.</source>
        <translation>Es gibt keinen Bildschirm zum Aufnehmen.</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>It was created the next file: %1</source>
        <translation>Folgende Datei wurde erstellt: %1</translation>
    </message>
</context>
<context>
    <name>pelko::CardAccessible</name>
    <message>
        <source>Frame %1, %2 msec, selected</source>
        <translation>Bild %1, %2 ms, ausgewählt</translation>
    </message>
    <message>
        <source>Frame %1, %2 msec</source>
        <translation>Bild %1, %2 ms</translation>
    </message>
</context>
<context>
    <name>pelko::CodecWindow</name>
    <message>
        <source>Video Compression</source>
        <translation>Videokomprimierung</translation>
    </message>
    <message>
        <source>Codec&apos;s default</source>
        <translation>Codec-Standard</translation>
    </message>
    <message>
        <source> frames</source>
        <translation> Bilder</translation>
    </message>
    <message>
        <source>Compressor:</source>
        <translation>Kompressor:</translation>
    </message>
    <message>
        <source>Compression quality:</source>
        <translation>Kompressionsqualität:</translation>
    </message>
    <message>
        <source>Key frame every</source>
        <translation>Schlüsselbild alle</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>pelko::ColourSchemeFollower</name>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Light or dark window colours, as the desktop prefers</source>
        <translation>Helle oder dunkle Fensterfarben, wie der Desktop es vorgibt</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Light window colours</source>
        <translation>Helle Fensterfarben</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Dark window colours</source>
        <translation>Dunkle Fensterfarben</translation>
    </message>
</context>
<context>
    <name>pelko::FrameStrip</name>
    <message>
        <source>Frame #%1</source>
        <translation>Bild Nr. %1</translation>
    </message>
    <message>
        <source>%1 msec</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Frame options</source>
        <translation>Bildoptionen</translation>
    </message>
    <message>
        <source>Optimize frame&apos;s color</source>
        <translation>Farben des Bildes optimieren</translation>
    </message>
</context>
<context>
    <name>pelko::HelpWindow</name>
    <message>
        <source>Pelko Help</source>
        <translation>Pelko-Hilfe</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
</context>
<context>
    <name>pelko::OutputFileDialog</name>
    <message>
        <source>Save in AVI or GIF file</source>
        <translation>Als AVI- oder GIF-Datei speichern</translation>
    </message>
    <message>
        <source>Audio/Video Interleaved file(*.avi);;Animated GIF(*.gif);;Animated WebP(*.webp);;Animated PNG(*.apng);;MP4 video(*.mp4);;WebM video(*.webm)</source>
        <translation>Audio/Video-Interleaved-Datei(*.avi);;Animiertes GIF(*.gif);;Animiertes WebP(*.webp);;Animiertes PNG(*.apng);;MP4-Video(*.mp4);;WebM-Video(*.webm)</translation>
    </message>
</context>
<context>
    <name>pelko::PlaybackController</name>
    <message>
        <source>Run as GIF</source>
        <translation>Als GIF abspielen</translation>
    </message>
    <message>
        <source>Run as AVI</source>
        <translation>Als AVI abspielen</translation>
    </message>
</context>
<context>
    <name>pelko::SaveFrameDialog</name>
    <message>
        <source>Save frame</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Bitmaps(*.bmp);;GIF Image(*.gif);;JPEG Image(*.jpg);;Portable Network Graphics(*.png)</source>
        <translation>Bitmaps(*.bmp);;GIF-Bild(*.gif);;JPEG-Bild(*.jpg);;Portable Network Graphics(*.png)</translation>
    </message>
</context>
<context>
    <name>pelko::SoundChooser</name>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Audio files (*.wav)</source>
        <translation>Audiodateien (*.wav)</translation>
    </message>
    <message>
        <source>Duration of playback: %1 msec</source>
        <translation>Wiedergabedauer: %1 ms</translation>
    </message>
</context>
<context>
    <name>pelko::StripAccessible</name>
    <message>
        <source>Frames</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>The arrow keys, Home and End select a frame; Delete deletes the selected frames</source>
        <translation>Pfeiltasten, Pos1 und Ende wählen ein Bild; Entf löscht die ausgewählten Bilder</translation>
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
        <translation>Datei nicht gefunden: </translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Add %n</source>
        <translation>%n hinzufügen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Insert %n</source>
        <translation>%n einfügen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Size: %1 x %2</source>
        <translation>Größe: %1 x %2</translation>
    </message>
    <message>
        <source>Playback: %1 msec</source>
        <translation>Wiedergabe: %1 ms</translation>
    </message>
    <message>
        <source>Playback: %1 sec</source>
        <translation>Wiedergabe: %1 s</translation>
    </message>
    <message>
        <source>Frame&apos;s number: %1</source>
        <translation>Anzahl der Bilder: %1</translation>
    </message>
</context>
<context>
    <name>pelko::TAniGIFForm</name>
    <message>
        <source>Optimizes all local color maps into a single global map</source>
        <translation>Fasst alle lokalen Farbtabellen zu einer globalen Tabelle zusammen</translation>
    </message>
    <message>
        <source>Replace frame similarities with transparency</source>
        <translation>Gleiche Bildbereiche durch Transparenz ersetzen</translation>
    </message>
    <message>
        <source>Remove unused transparent areas</source>
        <translation>Ungenutzte transparente Bereiche entfernen</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>Infinite loop</source>
        <translation>Endlosschleife</translation>
    </message>
    <message>
        <source>Smaller file</source>
        <translation>Kleinere Datei</translation>
    </message>
    <message>
        <source>How far a pixel&apos;s colour may move for a smaller file: stronger keeps more of the frame before and uses fewer colours</source>
        <translation>Wie weit sich die Farbe eines Pixels für eine kleinere Datei ändern darf: stärker behält mehr vom vorigen Bild und verwendet weniger Farben</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Number loops</source>
        <translation>Anzahl Schleifen</translation>
    </message>
    <message>
        <source>Show the animation at its own size</source>
        <translation>Die Animation in ihrer eigenen Größe zeigen</translation>
    </message>
    <message>
        <source>by default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Show always</source>
        <translation>Immer anzeigen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>pelko::TAnimationOptionsForm</name>
    <message>
        <source>&amp;Lossless</source>
        <translation>&amp;Verlustfrei</translation>
    </message>
    <message>
        <source>&amp;Smallest file (slower)</source>
        <translation>&amp;Kleinste Datei (langsamer)</translation>
    </message>
    <message>
        <source>first frame only</source>
        <translation>nur erstes Bild</translation>
    </message>
    <message>
        <source>&amp;Quality (lossless: effort)</source>
        <translation>&amp;Qualität (verlustfrei: Aufwand)</translation>
    </message>
    <message>
        <source>&amp;Key frame every</source>
        <translation>&amp;Schlüsselbild alle</translation>
    </message>
    <message>
        <source>&amp;Compression level</source>
        <translation>&amp;Kompressionsstufe</translation>
    </message>
    <message>
        <source>&amp;Quality (CRF, lower is better)</source>
        <translation>&amp;Qualität (CRF, kleiner ist besser)</translation>
    </message>
    <message>
        <source>&amp;Preset</source>
        <translation>&amp;Voreinstellung</translation>
    </message>
    <message>
        <source>&amp;Estimate sizes</source>
        <translation>Größen &amp;abschätzen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
        <translation>Fenster zur Codec-Auswahl</translation>
    </message>
    <message>
        <source>Background sound</source>
        <translation>Hintergrundton</translation>
    </message>
    <message>
        <source>Add to file</source>
        <translation>Zur Datei hinzufügen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Frame duration</source>
        <translation>&amp;Bilddauer</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>Show al&amp;ways</source>
        <translation>Immer an&amp;zeigen</translation>
    </message>
</context>
<context>
    <name>pelko::TBMPForm</name>
    <message>
        <source>Pixel format</source>
        <translation>Pixelformat</translation>
    </message>
    <message>
        <source>%1 bit</source>
        <translation>%1 Bit</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
</context>
<context>
    <name>pelko::TDelayForm</name>
    <message>
        <source>&amp;Center</source>
        <translation>&amp;Zentrieren</translation>
    </message>
    <message>
        <source>&amp;Fill</source>
        <translation>F&amp;üllen</translation>
    </message>
    <message>
        <source>&amp;Scale frame to fit (without preview)</source>
        <translation>Bild ein&amp;passen (ohne Vorschau)</translation>
    </message>
    <message>
        <source>&amp;Time (msec)</source>
        <translation>Zei&amp;t (ms)</translation>
    </message>
    <message>
        <source>Disposal and size (in pixels)</source>
        <translation>Lage und Größe (in Pixeln)</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message>
        <source>T&amp;op</source>
        <translation>&amp;Oben</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>&amp;Breite</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>&amp;Höhe</translation>
    </message>
</context>
<context>
    <name>pelko::TFormAddSound</name>
    <message>
        <source>Adding of sound into AVI file</source>
        <translation>Ton in AVI-Datei einfügen</translation>
    </message>
    <message>
        <source>Background sound</source>
        <translation>Hintergrundton</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>pelko::TFormAlpha</name>
    <message>
        <source>Adding frames with alpha blending</source>
        <translation>Bilder mit Alpha-Überblendung hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Frame&apos;s</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;number</source>
        <translation>A&amp;nzahl</translation>
    </message>
    <message>
        <source>&amp;time (msec)</source>
        <translation>&amp;Zeit (ms)</translation>
    </message>
    <message>
        <source>&amp;show up</source>
        <translation>&amp;einblenden</translation>
    </message>
    <message>
        <source>&amp;hide up</source>
        <translation>a&amp;usblenden</translation>
    </message>
    <message>
        <source>Set&amp;Color</source>
        <translation>&amp;Farbe wählen</translation>
    </message>
</context>
<context>
    <name>pelko::TFormCapture</name>
    <message>
        <source>Settings for capture</source>
        <translation>Einstellungen für die Aufnahme</translation>
    </message>
    <message>
        <source>Size of capture area</source>
        <translation>Größe des Aufnahmebereichs</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>With cursor</source>
        <translation>Mit Mauszeiger</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufzeichnen</translation>
    </message>
    <message>
        <source>Record at a steady rate from Capture to Finish</source>
        <translation>Mit gleichmäßiger Rate von „Aufnahme“ bis „Beenden“ aufzeichnen</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Periodicity (msec)</source>
        <translation>Intervall (ms)</translation>
    </message>
    <message>
        <source>Max frames</source>
        <translation>Höchstzahl Bilder</translation>
    </message>
    <message>
        <source>Frames a second</source>
        <translation>Bilder pro Sekunde</translation>
    </message>
    <message>
        <source>AVI</source>
        <translation>AVI</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>Animiertes GIF</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Endung</translation>
    </message>
    <message>
        <source>File in WORK folder</source>
        <translation>Datei im WORK-Ordner</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Duration of frame (msec)</source>
        <translation>Bilddauer (ms)</translation>
    </message>
    <message>
        <source>Add to project when done</source>
        <translation>Danach zum Projekt hinzufügen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>pelko::TFormHandleCapture</name>
    <message>
        <source>Capture</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Finish and create</source>
        <translation>Beenden und erstellen</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>pelko::TFormProperties</name>
    <message>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Pfad:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Frame in file:</source>
        <translation>Bild in Datei:</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>Spiegelung:</translation>
    </message>
    <message>
        <source>Inverse:</source>
        <translation>Invertiert:</translation>
    </message>
    <message>
        <source>Grey:</source>
        <translation>Grau:</translation>
    </message>
</context>
<context>
    <name>pelko::TFormText</name>
    <message>
        <source>Adding of frames with text</source>
        <translation>Bilder mit Text hinzufügen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Set text</source>
        <translation>Text festlegen</translation>
    </message>
    <message>
        <source>Direction from</source>
        <translation>Richtung von</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Lage</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Start left</source>
        <translation>Start links</translation>
    </message>
    <message>
        <source>Start top</source>
        <translation>Start oben</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Select font</source>
        <translation>Schrift wählen</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Show background</source>
        <translation>Hintergrund zeigen</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Frames number</source>
        <translation>Anzahl Bilder</translation>
    </message>
    <message>
        <source>Frame duration</source>
        <translation>Bilddauer</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>by default</source>
        <translation>Standard</translation>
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
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Reduction:</source>
        <translation>Reduktion:</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Komprimierung</translation>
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
        <translation>Transparent</translation>
    </message>
    <message>
        <source>by default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Show always</source>
        <translation>Immer anzeigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>RGB: %1 %2 %3</source>
        <translation>RGB: %1 %2 %3</translation>
    </message>
    <message>
        <source>%1 colors</source>
        <translation>%1 Farben</translation>
    </message>
    <message>
        <source>Dither:</source>
        <translation>Dithering:</translation>
    </message>
    <message>
        <source>Colors:</source>
        <translation>Farben:</translation>
    </message>
    <message>
        <source>Disposal:</source>
        <translation>Entsorgung:</translation>
    </message>
</context>
<context>
    <name>pelko::TJPGForm</name>
    <message>
        <source>Compression/Quality</source>
        <translation>Kompression/Qualität</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>File size: %1 bytes</source>
        <translation>Dateigröße: %1 Byte</translation>
    </message>
</context>
<context>
    <name>pelko::TOptionsForm</name>
    <message>
        <source>Project options</source>
        <translation>Projektoptionen</translation>
    </message>
    <message>
        <source>&amp;Fix at first frame</source>
        <translation>Am ersten Bild &amp;festlegen</translation>
    </message>
    <message>
        <source>Frame&apos;s size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>&amp;Breite</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>&amp;Höhe</translation>
    </message>
    <message>
        <source>&amp;Scale frame to fit (if frame&apos;s size is smaller than image&apos;s one)</source>
        <translation>Bild &amp;skalieren (wenn die Bildgröße kleiner als die des Bildes ist)</translation>
    </message>
    <message>
        <source>&amp;AVI</source>
        <translation>&amp;AVI</translation>
    </message>
    <message>
        <source>Animated &amp;GIF (when adding or inserting)</source>
        <translation>Animiertes &amp;GIF (beim Hinzufügen oder Einfügen)</translation>
    </message>
    <message>
        <source>File type and frame time (msec)</source>
        <translation>Dateityp und Bildzeit (ms)</translation>
    </message>
    <message>
        <source>Showing of the settings window</source>
        <translation>Anzeige des Einstellungsfensters</translation>
    </message>
    <message>
        <source>by default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>pelko::TPNGForm</name>
    <message>
        <source>Interlace</source>
        <translation>Zeilensprung</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Compression level</source>
        <translation>Kompressionsstufe</translation>
    </message>
    <message>
        <source>9 - min file size, but max saving time</source>
        <translation>9 – kleinste Datei, aber längste Speicherzeit</translation>
    </message>
    <message>
        <source>0 - max file size, but min saving time</source>
        <translation>0 – größte Datei, aber kürzeste Speicherzeit</translation>
    </message>
    <message>
        <source>Transparent Color</source>
        <translation>Transparente Farbe</translation>
    </message>
    <message>
        <source>Set color</source>
        <translation>Farbe setzen</translation>
    </message>
</context>
<context>
    <name>pelko::TextCanvas</name>
    <message>
        <source>Double click to set a background color</source>
        <translation>Doppelklick setzt eine Hintergrundfarbe</translation>
    </message>
</context>
</TS>
