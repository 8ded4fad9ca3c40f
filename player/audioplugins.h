#pragma once

// The plug-ins playbin may choose when it builds a song's pipeline, set once in the player's
// own view of the registry (nothing is loaded for it, and the registry's file is not changed):
// - no decoder, parser or demuxer of video, images or subtitles, and no adaptive-streaming
//   demuxer (which fetches the addresses a playlist names): the player plays sound only, a
//   song's picture is taken from its tags, never decoded, and a file named ".mp3" that is
//   really a film or a picture gets none of these decoders, the code a hostile file would aim
//   at. A type finder that comes only with such elements (the subtitles') is taken out too. A
//   song in another audio container (Ogg, FLAC, WAVE, MP4 audio...) still plays, as it always
//   has;
// - where several MP3 decoders are installed at the same rank, the small one.
// Call once GStreamer is initialised and before the first pipeline is made.
void ChooseAudioPlugins();

// Whether an element of the given class ("Codec/Decoder/Video", its factory's klass) is refused.
bool IsRefusedElementClass(const char* klass);
