#include "playback/playersession.h"

#include "playback/audiosink.h"
#include "playback/gsthandle.h"
#include "playback/picturecache.h"
#include "playback/playerconfinement.h"
#include "playback/playerprotocol.h"
#include "playback/songtags.h"

#include <glib-unix.h>
#include <gst/tag/tag.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

namespace {

// playbin's GstPlayFlags: only the audio stream is rendered, so an MP3 with a cover picture
// never opens a video window.
constexpr guint kPlayFlagVideo = 1u << 0;
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagText = 1u << 2;
constexpr guint kPlayFlagVis = 1u << 3;

void SetAudioOnly(GstElement* playbin)
{
    guint flags = 0;
    g_object_get(playbin, "flags", &flags, nullptr);
    flags = (flags | kPlayFlagAudio) & ~(kPlayFlagVideo | kPlayFlagText | kPlayFlagVis);
    g_object_set(playbin, "flags", flags, nullptr);
}

// The path as a file URI. The engine sends absolute paths; any byte but NUL may be in them.
CGCharPtr PathToUri(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return nullptr;
    GError* rawError = nullptr;
    CGCharPtr uri(gst_filename_to_uri(path.c_str(), &rawError));
    const CGErrorPtr error(rawError);
    return uri;
}

// A path that cannot become a URI goes the way of any unplayable file: an error on the bus,
// so the song ends through an abort notice and the jukebox moves on.
void ReportUnplayablePath(GstElement* playbin)
{
    const CGErrorPtr error(g_error_new(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND,
                                       "No file to play at the path given"));
    gst_element_post_message(playbin,
                             gst_message_new_error(GST_OBJECT(playbin), error.get(), nullptr));
}

std::string ErrorText(GstMessage* message)
{
    GError* rawError = nullptr;
    gchar* rawDebug = nullptr;
    gst_message_parse_error(message, &rawError, &rawDebug);
    const CGErrorPtr error(rawError);
    const CGCharPtr debug(rawDebug);
    std::string text = error ? error->message : "error";
    if (debug)
        text += std::string(" (") + debug.get() + ")";
    return text;
}

// The first text of the tag in the list, cleaned, when the field is still empty: a file's own
// tags come before anything a decoder adds, and one value is enough.
void TakeTagText(const GstTagList* list, const char* tag, std::string& field)
{
    if (!field.empty())
        return;
    const gchar* text = nullptr;
    if (gst_tag_list_peek_string_index(list, tag, 0, &text) && text)
        field = CleanTagText(text);
}

// The song's picture among the tag's images: the front cover, else the first one.
GstSample* PickPicture(const GstTagList* list)
{
    GstSample* first = nullptr;
    const guint count = gst_tag_list_get_tag_size(list, GST_TAG_IMAGE);
    for (guint i = 0; i < count; ++i) {
        GstSample* sample =
            gst_value_get_sample(gst_tag_list_get_value_index(list, GST_TAG_IMAGE, i));
        if (!sample)
            continue;
        if (!first)
            first = sample;
        // The kind of picture is an enumeration of the tag library's; its number is enough.
        const GstStructure* info = gst_sample_get_info(sample);
        const GValue* kind = info ? gst_structure_get_value(info, "image-type") : nullptr;
        if (kind && G_VALUE_HOLDS_ENUM(kind) &&
            g_value_get_enum(kind) == GST_TAG_IMAGE_TYPE_FRONT_COVER)
            return sample;
    }
    return first;
}

// Writes the picture into the picture folder; its path, or empty when it is not a picture the
// desktop shows, too large, or cannot be written.
std::string StorePicture(GstSample* sample)
{
    const GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || gst_caps_is_empty(caps) || !buffer)
        return {};
    const std::string extension =
        PictureExtension(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
    GstMapInfo map;
    if (extension.empty() || !gst_buffer_map(buffer, &map, GST_MAP_READ))
        return {};
    std::string path = StoreSongPicture(SongArtFolder(), map.data, map.size, extension);
    gst_buffer_unmap(buffer, &map);
    return path;
}

// A cover file beside the song (a regular file, or a link to one), for a song without a picture
// of its own.
std::string CoverBeside(const std::string& songPath)
{
    for (const std::string& path : CoverFilesBeside(songPath)) {
        struct stat info = {};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return path;
    }
    return {};
}

struct CMainLoopUnref
{
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};
using CMainLoopPtr = std::unique_ptr<GMainLoop, CMainLoopUnref>;

class CPlayerSession final
{
public:
    explicit CPlayerSession(int fd) : m_nFd(fd) {}
    CPlayerSession(const CPlayerSession&) = delete;
    CPlayerSession& operator=(const CPlayerSession&) = delete;

    int Run()
    {
        if (!InitialiseGStreamer())
            return 1;
        m_pLoop.reset(g_main_loop_new(nullptr, FALSE));
        Send({EPlayerMessage::kReady, 0, {}});
        m_nCommandSource = g_unix_fd_add(
            m_nFd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &OnCommands, this);
        if (!m_bQuit)
            g_main_loop_run(m_pLoop.get());
        if (m_nCommandSource != 0)
            g_source_remove(m_nCommandSource);
        Release();
        return 0;
    }

private:
    // The one song held: its playbin, and the serial its reports carry.
    struct CSong
    {
        CPlayerSession* pSession = nullptr;
        std::uint64_t nSerial = 0;
        CGstElementPtr pPlaybin;
        bool bEnded = false;
        gint64 nLastPosition = -1;
        std::string path;
        // What the song says of itself so far, and what the engine was last told of it.
        CSongTags tags;
        std::string sentTags;
        bool bPictureTaken = false;
        bool bCoverLooked = false;
    };

    static gboolean OnCommands(gint fd, GIOCondition, gpointer data)
    {
        auto* self = static_cast<CPlayerSession*>(data);
        char bytes[4096];
        const ssize_t got = read(fd, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            return G_SOURCE_CONTINUE;
        if (got <= 0) {
            // The engine has closed its end or gone: the player's work is over.
            self->m_nCommandSource = 0;
            self->Quit();
            return G_SOURCE_REMOVE;
        }
        self->m_reader.Append(bytes, static_cast<std::size_t>(got));
        while (const auto message = self->m_reader.Next())
            self->Handle(*message);
        if (self->m_reader.Broken()) {
            self->m_nCommandSource = 0;
            self->Quit();
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }

    static gboolean OnBusMessage(GstBus*, GstMessage* message, gpointer data)
    {
        auto* song = static_cast<CSong*>(data);
        song->pSession->Report(*song, message);
        return G_SOURCE_CONTINUE;
    }

    void Handle(const CPlayerMessage& command)
    {
        switch (command.eType) {
        case EPlayerMessage::kPlay:
            Play(command.nSerial, command.text);
            break;
        case EPlayerMessage::kStop:
            if (m_pSong && m_pSong->nSerial == command.nSerial)
                Release();
            Send({EPlayerMessage::kStopped, command.nSerial, {}});
            break;
        case EPlayerMessage::kQueryPosition:
            AnswerPosition(command.nSerial);
            break;
        case EPlayerMessage::kVolume:
            SetVolume(command.text);
            break;
        default:
            break;
        }
    }

    // The song that sounds changes at once; every later song starts at this volume.
    void SetVolume(const std::string& text)
    {
        double volume = 1.0;
        if (!DecodeVolume(text, volume))
            return;
        m_dVolume = volume;
        if (m_pSong)
            g_object_set(m_pSong->pPlaybin.get(), "volume", m_dVolume, nullptr);
    }

    // The answer to the engine's regular question, which is also its proof that this process
    // still works. A song that has moved on since the last answer earns a new CPU allowance.
    void AnswerPosition(std::uint64_t serial)
    {
        gint64 position = -1;
        gint64 duration = -1;
        if (m_pSong && m_pSong->nSerial == serial) {
            GstElement* playbin = m_pSong->pPlaybin.get();
            if (!gst_element_query_position(playbin, GST_FORMAT_TIME, &position))
                position = -1;
            if (!gst_element_query_duration(playbin, GST_FORMAT_TIME, &duration))
                duration = -1;
            if (position >= 0 && position != m_pSong->nLastPosition) {
                m_pSong->nLastPosition = position;
                RenewPlayerCpuAllowance();
            }
        }
        Send({EPlayerMessage::kPosition, serial, EncodePosition(position, duration)});
    }

    void Play(std::uint64_t serial, const std::string& path)
    {
        // One pipeline at a time, whatever the engine sent before.
        Release();
        RenewPlayerCpuAllowance();
        CGstElementPtr playbin = AdoptElement(gst_element_factory_make("playbin", nullptr));
        CGstElementPtr sink = MakeAudioSink();
        if (!playbin || !sink) {
            Send({EPlayerMessage::kNotBuilt, serial, {}});
            return;
        }
        SetAudioOnly(playbin.get());
        // Linear, as the desktop's volume is: 0.5 is half the amplitude.
        g_object_set(playbin.get(), "volume", m_dVolume, nullptr);
        g_object_set(playbin.get(), "audio-sink", sink.get(), nullptr);
        const CGCharPtr uri = PathToUri(path);
        if (uri)
            g_object_set(playbin.get(), "uri", uri.get(), nullptr);

        m_pSong = std::make_unique<CSong>();
        m_pSong->pSession = this;
        m_pSong->nSerial = serial;
        m_pSong->pPlaybin = std::move(playbin);
        m_pSong->path = path;
        const CGstBusPtr bus(gst_element_get_bus(m_pSong->pPlaybin.get()));
        gst_bus_add_watch(bus.get(), &OnBusMessage, m_pSong.get());
        if (!uri)
            ReportUnplayablePath(m_pSong->pPlaybin.get());

        // This is where a FIFO or a hung mount blocks (the source opens the file): the engine
        // bounds the wait for the answer and ends this process if it does not come.
        if (gst_element_set_state(m_pSong->pPlaybin.get(), GST_STATE_PLAYING) !=
            GST_STATE_CHANGE_FAILURE) {
            Send({EPlayerMessage::kStarted, serial, {}});
            return;
        }
        Send({EPlayerMessage::kStartFailed, serial, {}});
        // The error of a failed start is already on the bus; whether or not it is, this song
        // ends here with an abort notice, so the engine never waits for one that cannot come.
        std::string why = "the song could not start";
        if (const CGstMessagePtr error{gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR)})
            why = ErrorText(error.get());
        m_pSong->bEnded = true;
        Send({EPlayerMessage::kAborted, serial, why});
    }

    void Report(CSong& song, GstMessage* message)
    {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            if (!std::exchange(song.bEnded, true))
                Send({EPlayerMessage::kEnded, song.nSerial, {}});
            break;
        case GST_MESSAGE_ERROR:
            if (!std::exchange(song.bEnded, true))
                Send({EPlayerMessage::kAborted, song.nSerial, ErrorText(message)});
            break;
        case GST_MESSAGE_STATE_CHANGED:
            if (GST_MESSAGE_SRC(message) == GST_OBJECT(song.pPlaybin.get())) {
                GstState newState = GST_STATE_VOID_PENDING;
                gst_message_parse_state_changed(message, nullptr, &newState, nullptr);
                if (newState == GST_STATE_PLAYING) {
                    Send({EPlayerMessage::kPlaying, song.nSerial, {}});
                    // By now the file's own tags have come: a song without a picture of its
                    // own may have a cover beside it.
                    if (song.tags.artPath.empty() && !std::exchange(song.bCoverLooked, true)) {
                        song.tags.artPath = CoverBeside(song.path);
                        SendTags(song);
                    }
                }
            }
            break;
        case GST_MESSAGE_TAG: {
            GstTagList* rawList = nullptr;
            gst_message_parse_tag(message, &rawList);
            const CGstTagListPtr list(rawList);
            TakeTags(song, list.get());
            break;
        }
        default:
            break;
        }
    }

    // Keeps what the tag list says that the song has not said yet, writes its picture out the
    // first time one comes, and tells the engine when anything changed.
    void TakeTags(CSong& song, const GstTagList* list)
    {
        if (!list)
            return;
        TakeTagText(list, GST_TAG_TITLE, song.tags.title);
        TakeTagText(list, GST_TAG_ARTIST, song.tags.artist);
        TakeTagText(list, GST_TAG_ALBUM, song.tags.album);
        guint track = 0;
        if (song.tags.nTrackNumber == 0 &&
            gst_tag_list_get_uint(list, GST_TAG_TRACK_NUMBER, &track))
            song.tags.nTrackNumber = track;
        if (!song.bPictureTaken) {
            if (GstSample* picture = PickPicture(list)) {
                song.bPictureTaken = true;
                const std::string path = StorePicture(picture);
                if (!path.empty())
                    song.tags.artPath = path;
            }
        }
        SendTags(song);
    }

    void SendTags(CSong& song)
    {
        std::string text = EncodeSongTags(song.tags);
        if (text == song.sentTags)
            return;
        song.sentTags = text;
        Send({EPlayerMessage::kTags, song.nSerial, std::move(text)});
    }

    // Stops and releases the song held. NULL joins the streaming threads, so nothing of this
    // pipeline reports after it.
    void Release()
    {
        if (!m_pSong)
            return;
        gst_element_set_state(m_pSong->pPlaybin.get(), GST_STATE_NULL);
        const CGstBusPtr bus(gst_element_get_bus(m_pSong->pPlaybin.get()));
        gst_bus_remove_watch(bus.get());
        m_pSong.reset();
    }

    void Send(const CPlayerMessage& message)
    {
        if (!SendPlayerMessage(m_nFd, message)) {
            // Nobody listens any more: finish.
            Quit();
        }
    }

    void Quit()
    {
        m_bQuit = true;
        if (m_pLoop)
            g_main_loop_quit(m_pLoop.get());
    }

    const int m_nFd;
    CMainLoopPtr m_pLoop;
    guint m_nCommandSource = 0;
    bool m_bQuit = false;
    CPlayerMessageReader m_reader;
    std::unique_ptr<CSong> m_pSong;
    // The songs' volume, 0 to 1, as the engine last said; full until it says.
    double m_dVolume = 1.0;
};

} // namespace

int RunPlayerSession(int fd)
{
    CPlayerSession session(fd);
    return session.Run();
}
