#pragma once
// The frame strip as screen readers see it: a list whose items are the
// cards. The strip paints its cards and has no widget per frame, so a card's
// interface is made only when a screen reader asks for it, and kept by the
// strip's interface while the list still has that card.

#include <vector>

class QAccessibleEvent;

namespace pelko {

class FrameStrip;

// Gives every FrameStrip its accessible interface; installed once, by the
// first strip.
void installFrameStripAccessibility();

// What the strip last told the assistive technologies.
struct StripAnnounced {
    int count = 0;
    std::vector<int> selection;  // ascending
    int current = -1;            // the first selected frame
};

// Tells the assistive technologies what changed in the strip since
// announced (the cards, the selection, the focused card) and updates it.
// While none listens it only updates announced, so that the first
// announcement after one starts listening tells what changed since.
void announceStripChanges(FrameStrip& strip, StripAnnounced& announced);

// Where the strip's announcements go: to QAccessible, which passes them on
// only while an assistive technology is active (sink null, as in the
// program), or to sink, which hears them all (the tests, on a platform
// where none can become active).
using StripAnnouncementSink = void (*)(QAccessibleEvent* event);
void setStripAnnouncementSink(StripAnnouncementSink sink);

// The focused card, when the strip takes the focus.
void announceFocusedCard(FrameStrip& strip);

}  // namespace pelko
