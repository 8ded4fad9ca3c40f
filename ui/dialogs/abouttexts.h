/*
 * Holds the About box's wording as UTF-8 strings, which the dialog decodes with fromUtf8 and shows
 * as plain text. Line breaks and leading spaces therefore appear as typed, and the addresses are
 * not clickable.
 */
#pragma once

// The About box's own texts.

inline const char* const kAboutCaption = "About The Tavoro Jukebox";
inline const char* const kAboutVersion = "The Tavoro Jukebox Version 2.0";

// At 8 dialog units a line, these thirteen lines take 104 of the label's 107, so there is no room
// for a fourteenth.
inline const char* const kAboutCredits = "Programming\n"
                                         "    Mira Okonkwo\n"
                                         "    Jonas Feldt\n"
                                         "\n"
                                         "Design and Production\n"
                                         "    Tess Larue\n"
                                         "\n"
                                         "Art and Animation\n"
                                         "    Ines Valverde\n"
                                         "    Rob Achterberg\n"
                                         "\n"
                                         "Music and Sound\n"
                                         "    Kai Lindqvist";

// Four lines take 32 of the label's 33 units.
inline const char* const kAboutNotice = "Quorvel - www.quorvel.com/tavoro\n"
                                        "Copyright \u00a9 2026 Quorvel\n"
                                        "All rights reserved.\n"
                                        "The Tavoro is a Quorvel brand.";

inline const char* const kAboutContact = "Send us your questions and comments:\n"
                                         "tavoro@quorvel.com";
