#include "player/playersession.h"

#include "player/audioplugins.h"
#include "player/audiosink.h"
#include "player/gsthandle.h"
#include "player/picturecache.h"
#include "player/playerconfinement.h"
#include "player/playersandbox.h"
#include "player/pluginregistry.h"
#include "player/runtimeexamination.h"
#include "player/soundbank.h"
#include "protocol/playerprotocol.h"
#include "protocol/songtags.h"
#include "support/debugstream.h"
#include "support/filedescriptor.h"
#include "support/productname.h"
#include "support/programfolder.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <gst/app/gstappsrc.h>
#include <gst/tag/tag.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// playbin's GstPlayFlags: only the audio stream is rendered, so an MP3 with a cover picture
// never opens a video window.
constexpr guint kPlayFlagVideo = 1u << 0;
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagText = 1u << 2;
constexpr guint kPlayFlagVis = 1u << 3;
constexpr guint kPlayFlagSoftVolume = 1u << 4;

// How long the main loop waits for a pipeline to say where it stands: microseconds, but a
// pipeline whose output is opening (a sound server that does not answer) holds the lock such a
// question needs. The answer then says the position is not known. The main loop may be asked
// to stop the song meanwhile, and the window waits for that answer (Play Next with a sound
// server that does not answer), so the wait is short.
constexpr std::chrono::milliseconds kQueryWait{30};

// How long the main loop waits for a pipeline to stop and let go of its threads: milliseconds,
// unless a thread of it is stuck (in a read on a hung mount, in a sound server that does not
// answer, in a decoder that spins). Such a pipeline is left to the thread releasing it and the
// player asks to be replaced between two songs (kWorn), so the main loop, and the engine that
// waits for its answer, never wait for it. (Shorter, a release on a loaded machine that is only
// slow is taken for stuck, and the player is replaced for nothing.)
constexpr std::chrono::milliseconds kReleaseWait{100};

// Audio only, and no volume of playbin's own: the song's volume is an element of the player's
// (SongSink), which the main loop sets without taking a lock of playbin's.
void SetAudioOnly(GstElement* playbin)
{
    guint flags = 0;
    g_object_get(playbin, "flags", &flags, nullptr);
    flags = (flags | kPlayFlagAudio) &
            ~(kPlayFlagVideo | kPlayFlagText | kPlayFlagVis | kPlayFlagSoftVolume);
    g_object_set(playbin, "flags", flags, nullptr);
}

// What a song plays into: its volume (linear, as the desktop's volume is: 0.5 is half the
// amplitude), then the audio sink, in a bin that stands where a sink does.
struct CSongSink
{
    CGstElementPtr pBin;
    GstElement* pVolume = nullptr; // held by the bin
    GstElement* pSink = nullptr;   // held by the bin
};

CSongSink MakeSongSink(double dVolume)
{
    CGstElementPtr bin = AdoptElement(gst_bin_new(nullptr));
    CGstElementPtr volume = AdoptElement(gst_element_factory_make("volume", nullptr));
    CGstElementPtr sink = MakeAudioSink(EAudioRole::kMusic);
    if (!bin || !volume || !sink)
        return {};
    g_object_set(volume.get(), "volume", dVolume, nullptr);
    gst_bin_add_many(GST_BIN(bin.get()), volume.get(), sink.get(), nullptr);
    if (!gst_element_link(volume.get(), sink.get()))
        return {};
    const CGstPadPtr input(gst_element_get_static_pad(volume.get(), "sink"));
    if (!gst_element_add_pad(bin.get(), gst_ghost_pad_new("sink", input.get())))
        return {};
    // The bin holds both elements from here on; our own references go with this function.
    CSongSink made;
    made.pVolume = volume.get();
    made.pSink = sink.get();
    made.pBin = std::move(bin);
    return made;
}

// A pipeline's answer to where it stands, asked on a thread of its own and waited for at most
// kQueryWait: a question still unanswered is not asked again until it is answered.
class CPositionQuery final
{
public:
    // True, with position and duration (-1 when the pipeline does not know), when the answer
    // came in time.
    bool Ask(GstElement* pipeline, gint64& position, gint64& duration)
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        if (!m_state->bAsking) {
            m_state->bAsking = true;
            std::thread([state = m_state,
                         held = CGstElementPtr(GST_ELEMENT(gst_object_ref(pipeline)))] {
                gint64 at = -1;
                gint64 length = -1;
                if (!gst_element_query_position(held.get(), GST_FORMAT_TIME, &at))
                    at = -1;
                if (!gst_element_query_duration(held.get(), GST_FORMAT_TIME, &length))
                    length = -1;
                const std::lock_guard<std::mutex> answered(state->mutex);
                state->nPosition = at;
                state->nDuration = length;
                state->bAsking = false;
                state->changed.notify_all();
            }).detach();
        }
        if (!m_state->changed.wait_for(lock, kQueryWait, [this] { return !m_state->bAsking; }))
            return false;
        position = m_state->nPosition;
        duration = m_state->nDuration;
        return true;
    }

private:
    struct CState
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool bAsking = false;
        gint64 nPosition = -1;
        gint64 nDuration = -1;
    };
    std::shared_ptr<CState> m_state = std::make_shared<CState>();
};

// The path as a file URI. The engine sends absolute paths.
CGCharPtr PathToUri(const std::string& path)
{
    GError* rawError = nullptr;
    CGCharPtr uri(gst_filename_to_uri(path.c_str(), &rawError));
    const CGErrorPtr error(rawError);
    return uri;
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

// Every artist of the tag list, cleaned, when the song has none yet: a file's own tags come
// before anything a decoder adds. Empty texts and repeats are left out, and at most kMaxArtists
// are kept.
void TakeArtists(const GstTagList* list, std::vector<std::string>& artists)
{
    if (!artists.empty())
        return;
    const guint count = gst_tag_list_get_tag_size(list, GST_TAG_ARTIST);
    for (guint i = 0; i < count && artists.size() < kMaxArtists; ++i) {
        const gchar* text = nullptr;
        if (!gst_tag_list_peek_string_index(list, GST_TAG_ARTIST, i, &text) || !text)
            continue;
        std::string artist = CleanTagText(text);
        if (!artist.empty() && std::find(artists.begin(), artists.end(), artist) == artists.end())
            artists.push_back(std::move(artist));
    }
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

// What the thread that starts a song found of its file.
struct CFileCheck
{
    // Empty when the file may be played; else why not.
    std::string why;
    // A cover file beside it.
    std::string cover;
};

// Only a regular file (or a link to one) is played. The file is opened without blocking, so a
// FIFO is refused instead of waiting for a writer for good; a device or a folder is refused
// too. Runs on the song's starting thread: on a hung mount the open itself never returns, and
// only that thread waits.
CFileCheck CheckSongFile(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return {"no file at the path given", {}};
    const CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen())
        return {std::string("the file cannot be opened: ") + std::strerror(errno), {}};
    struct stat info = {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {"not a regular file", {}};
    return {{}, CoverBeside(path)};
}

// Stops and releases pipeline on a thread of its own, which holds its own reference, and waits
// up to bound for that; false when it did not finish in time (the thread finishes it whenever it
// can).
bool ReleaseWithin(CGstElementPtr pipeline, std::chrono::milliseconds bound)
{
    struct CDone
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool bDone = false;
    };
    auto done = std::make_shared<CDone>();
    std::thread([pipeline = std::move(pipeline), done]() mutable {
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        pipeline.reset();
        const std::lock_guard<std::mutex> lock(done->mutex);
        done->bDone = true;
        done->changed.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(done->mutex);
    return done->changed.wait_for(lock, bound, [&done] { return done->bDone; });
}

// Sets pipeline playing on a thread of its own, since opening the output (a sound server that
// does not answer) or the file (a hung mount) may take for ever: first check() on that thread
// (the song's file), then, unless the pipeline has been given up meanwhile, the change of state.
// done() is then called on the main loop with what check() found and whether the change failed.
// The change holds the pipeline's state lock throughout, so a release that comes while it runs
// waits for it (on its own thread), and one that came before it is never undone.
struct CStartOutcome
{
    CFileCheck check;
    bool bFailed = false;
};
using CStartDone = std::function<void(const CStartOutcome& outcome)>;

class CStarting final
{
public:
    // Gives the pipeline up: a start that has not begun its change of state never will.
    void Cancel() { m_bCancelled = true; }

    static std::shared_ptr<CStarting> Start(GstElement* pipeline, std::function<CFileCheck()> check,
                                            CStartDone done)
    {
        auto starting = std::make_shared<CStarting>();
        CGstElementPtr held(GST_ELEMENT(gst_object_ref(pipeline)));
        std::thread([starting, held = std::move(held), check = std::move(check),
                     done = std::move(done)]() mutable {
            auto* result = new CResult{starting, {}, std::move(done)};
            if (check)
                result->outcome.check = check();
            if (result->outcome.check.why.empty()) {
                GST_STATE_LOCK(held.get());
                if (!starting->m_bCancelled)
                    result->outcome.bFailed =
                        gst_element_set_state(held.get(), GST_STATE_PLAYING) ==
                        GST_STATE_CHANGE_FAILURE;
                GST_STATE_UNLOCK(held.get());
            }
            held.reset();
            g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, &Report, result, &Forget);
        }).detach();
        return starting;
    }

private:
    struct CResult
    {
        std::shared_ptr<CStarting> starting;
        CStartOutcome outcome;
        CStartDone done;
    };

    // The main loop.
    static gboolean Report(gpointer data)
    {
        auto* result = static_cast<CResult*>(data);
        if (!result->starting->m_bCancelled)
            result->done(result->outcome);
        return G_SOURCE_REMOVE;
    }
    static void Forget(gpointer data) { delete static_cast<CResult*>(data); }

    std::atomic<bool> m_bCancelled{false};
};

// Whether the output holds the song back: the sink is inside a change of state (it is opening
// the device, or connecting to a sound server that does not answer) or inside its sink pad's
// streaming (it renders sound the output does not take: a corked or suspended stream, a stopped
// server). A song stuck at its source (a read on a hung mount) or in its decoder is not held:
// its sink waits for data outside both. Takes no lock it could wait for.
bool IsOutputHeld(GstElement* sink)
{
    if (!GST_STATE_TRYLOCK(sink))
        return true;
    GST_STATE_UNLOCK(sink);
    const CGstPadPtr pad(gst_element_get_static_pad(sink, "sink"));
    if (!pad)
        return false;
    if (!GST_PAD_STREAM_TRYLOCK(pad.get()))
        return true;
    GST_PAD_STREAM_UNLOCK(pad.get());
    return false;
}

// appsrc ! wavparse ! audioconvert ! audioresample ! sink, fed the whole WAVE file at once.
CGstElementPtr BuildSoundPipeline(const CInterfaceSound& sound)
{
    CGstElementPtr pipeline = AdoptElement(gst_pipeline_new(nullptr));
    CGstElementPtr source = AdoptElement(gst_element_factory_make("appsrc", nullptr));
    CGstElementPtr parser = AdoptElement(gst_element_factory_make("wavparse", nullptr));
    CGstElementPtr converter = AdoptElement(gst_element_factory_make("audioconvert", nullptr));
    CGstElementPtr resampler = AdoptElement(gst_element_factory_make("audioresample", nullptr));
    CGstElementPtr sink = MakeAudioSink(EAudioRole::kEvent);
    if (!pipeline || !source || !parser || !converter || !resampler || !sink)
        return nullptr;

    const CGstCapsPtr caps(gst_caps_new_empty_simple("audio/x-wav"));
    g_object_set(source.get(), "caps", caps.get(), "format", GST_FORMAT_BYTES, nullptr);
    GstBin* bin = GST_BIN(pipeline.get());
    gst_bin_add_many(bin, source.get(), parser.get(), converter.get(), resampler.get(), sink.get(),
                     nullptr);
    if (!gst_element_link_many(source.get(), parser.get(), converter.get(), resampler.get(),
                               sink.get(), nullptr))
        return nullptr;

    // appsrc queues what it is given until the pipeline asks for it.
    GstAppSrc* appSource = GST_APP_SRC(source.get());
    gst_app_src_push_buffer(appSource, gst_buffer_new_memdup(sound.pData, sound.nSize));
    gst_app_src_end_of_stream(appSource);
    return pipeline;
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
        // The sound server lists the streams under the product's name, not the player's.
        g_set_application_name(kJukeboxTitle);
        if (!StartPlayerRuntime(m_runtime)) {
            // The jukebox's start-up check hears why, and shows its error dialog.
            CRuntimeReport report;
            report.missing.push_back("GStreamer does not initialise");
            Send({EPlayerMessage::kRuntime, 0, EncodeRuntimeReport(report)});
            return 1;
        }
        g_debugStream << DescribeSandbox(m_runtime.sandbox) << '\n';
        m_pLoop.reset(g_main_loop_new(nullptr, FALSE));
        Send({EPlayerMessage::kReady, 0, {}});
        // The jukebox's start-up check waits for this; it is told unasked, so the examination
        // runs while the jukebox sets up its window system.
        Send({EPlayerMessage::kRuntime, 0, EncodeRuntimeReport(ExamineRuntime())});
        m_nCommandSource = g_unix_fd_add(
            m_nFd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &OnCommands, this);
        if (!m_bQuit)
            g_main_loop_run(m_pLoop.get());
        if (m_nCommandSource != 0)
            g_source_remove(m_nCommandSource);
        ReleaseSound();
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
        CSongSink sink;
        std::shared_ptr<CStarting> pStarting;
        CPositionQuery query;
        // Its start has been answered; until then its notices wait, so the engine always hears
        // the answer first.
        bool bAnswered = false;
        std::vector<CPlayerMessage> waiting;
        bool bEnded = false;
        gint64 nLastPosition = -1;
        std::string path;
        std::string cover;
        // What the song says of itself so far, and what the engine was last told of it.
        CSongTags tags;
        std::string sentTags;
        bool bPictureTaken = false;
        bool bCoverTaken = false;
    };

    // The one interface sound held.
    struct CSound
    {
        CGstElementPtr pPipeline;
        std::shared_ptr<CStarting> pStarting;
        guint nWatch = 0;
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

    static gboolean OnSoundMessage(GstBus*, GstMessage* message, gpointer data)
    {
        auto* self = static_cast<CPlayerSession*>(data);
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        if (type != GST_MESSAGE_EOS && type != GST_MESSAGE_ERROR)
            return G_SOURCE_CONTINUE;
        // A finished sound would otherwise keep its stream open in the sound server.
        self->m_pSound->nWatch = 0;
        self->ReleaseSound();
        return G_SOURCE_REMOVE;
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
        case EPlayerMessage::kSound:
            PlaySound(command.text);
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
            g_object_set(m_pSong->sink.pVolume, "volume", m_dVolume, nullptr);
    }

    // The answer to the engine's regular question, which is also its proof that this process
    // still works. A song that has moved on since the last answer earns a new CPU allowance.
    void AnswerPosition(std::uint64_t serial)
    {
        CPositionReport report;
        if (m_pSong && m_pSong->nSerial == serial) {
            gint64 position = -1;
            gint64 duration = -1;
            if (m_pSong->query.Ask(m_pSong->pPlaybin.get(), position, duration)) {
                report.nPositionNs = position;
                report.nDurationNs = duration;
            }
            if (report.nPositionNs >= 0 && report.nPositionNs != m_pSong->nLastPosition) {
                m_pSong->nLastPosition = report.nPositionNs;
                RenewPlayerCpuAllowance();
            }
            report.bHeld = !m_pSong->bEnded && IsOutputHeld(m_pSong->sink.pSink);
        }
        Send({EPlayerMessage::kPosition, serial, EncodePosition(report)});
    }

    void Play(std::uint64_t serial, const std::string& path)
    {
        // One pipeline at a time, whatever the engine sent before.
        Release();
        RenewPlayerCpuAllowance();
        CGstElementPtr playbin = AdoptElement(gst_element_factory_make("playbin", nullptr));
        CSongSink sink = MakeSongSink(m_dVolume);
        if (!playbin || !sink.pBin) {
            Send({EPlayerMessage::kNotBuilt, serial, {}});
            return;
        }
        SetAudioOnly(playbin.get());
        g_object_set(playbin.get(), "audio-sink", sink.pBin.get(), nullptr);
        if (const CGCharPtr uri = PathToUri(path))
            g_object_set(playbin.get(), "uri", uri.get(), nullptr);

        m_pSong = std::make_unique<CSong>();
        m_pSong->pSession = this;
        m_pSong->nSerial = serial;
        m_pSong->pPlaybin = std::move(playbin);
        m_pSong->sink = std::move(sink);
        m_pSong->path = path;
        const CGstBusPtr bus(gst_element_get_bus(m_pSong->pPlaybin.get()));
        gst_bus_add_watch(bus.get(), &OnBusMessage, m_pSong.get());
        m_pSong->pStarting = CStarting::Start(
            m_pSong->pPlaybin.get(), [path] { return CheckSongFile(path); },
            [this, serial](const CStartOutcome& outcome) { AnswerStart(serial, outcome); });
    }

    // The main loop, once the song's starting thread is done.
    void AnswerStart(std::uint64_t serial, const CStartOutcome& outcome)
    {
        if (!m_pSong || m_pSong->nSerial != serial)
            return;
        CSong& song = *m_pSong;
        song.bAnswered = true;
        song.cover = outcome.check.cover;
        const bool bFailed = outcome.bFailed || !outcome.check.why.empty();
        Send({bFailed ? EPlayerMessage::kStartFailed : EPlayerMessage::kStarted, serial, {}});
        for (const CPlayerMessage& notice : std::exchange(song.waiting, {}))
            Send(notice);
        if (!bFailed || std::exchange(song.bEnded, true))
            return;
        // Whether or not the error of a failed start is on the bus, this song ends here with an
        // abort notice, so the engine never waits for one that cannot come.
        std::string why = outcome.check.why;
        if (why.empty()) {
            why = "the song could not start";
            const CGstBusPtr bus(gst_element_get_bus(song.pPlaybin.get()));
            if (const CGstMessagePtr error{gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR)})
                why = ErrorText(error.get());
        }
        Send({EPlayerMessage::kAborted, serial, why});
    }

    // A notice of the song: sent at once once the song's start has been answered.
    void Notify(CSong& song, EPlayerMessage type, std::string text = {})
    {
        CPlayerMessage notice{type, song.nSerial, std::move(text)};
        if (song.bAnswered)
            Send(notice);
        else
            song.waiting.push_back(std::move(notice));
    }

    void Report(CSong& song, GstMessage* message)
    {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            if (!std::exchange(song.bEnded, true))
                Notify(song, EPlayerMessage::kEnded);
            break;
        case GST_MESSAGE_ERROR:
            if (!std::exchange(song.bEnded, true))
                Notify(song, EPlayerMessage::kAborted, ErrorText(message));
            break;
        case GST_MESSAGE_STATE_CHANGED:
            if (GST_MESSAGE_SRC(message) == GST_OBJECT(song.pPlaybin.get())) {
                GstState newState = GST_STATE_VOID_PENDING;
                gst_message_parse_state_changed(message, nullptr, &newState, nullptr);
                if (newState == GST_STATE_PLAYING) {
                    // By now the file's own tags have come: a song without a picture of its
                    // own may have a cover beside it. The tags go first, so the engine knows
                    // them all when it hears that the song plays.
                    if (song.tags.artPath.empty() && !std::exchange(song.bCoverTaken, true)) {
                        song.tags.artPath = song.cover;
                        SendTags(song);
                    }
                    Notify(song, EPlayerMessage::kPlaying);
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
        TakeArtists(list, song.tags.artists);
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
                else
                    AskForThePictureFolder();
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

    // The sandbox lets the player write only the picture folder that was the user's own when it
    // entered it. When a picture could not be written and the folder has since become the user's
    // own (or gone, for the next player to make), another player may write there: this one asks
    // to be replaced between two songs, once.
    void AskForThePictureFolder()
    {
        if (m_bAskedForThePictureFolder || m_runtime.sandbox.nLandlockAbi == 0)
            return;
        const std::string path = SongArtFolder();
        struct stat info = {};
        bool bRegained = lstat(path.c_str(), &info) != 0 && errno == ENOENT;
        if (const CFileDescriptor folder = OpenPictureFolder(path);
            folder.IsOpen() && fstat(folder.Get(), &info) == 0)
            bRegained =
                info.st_dev != m_runtime.nPictureDevice || info.st_ino != m_runtime.nPictureInode;
        if (bRegained) {
            m_bAskedForThePictureFolder = true;
            Send({EPlayerMessage::kWorn, 0, {}});
        }
    }

    // Stops and releases the song held; nothing of it reports afterwards.
    void Release()
    {
        if (!m_pSong)
            return;
        m_pSong->pStarting->Cancel();
        const CGstBusPtr bus(gst_element_get_bus(m_pSong->pPlaybin.get()));
        gst_bus_remove_watch(bus.get());
        LetGo(std::move(m_pSong->pPlaybin));
        m_pSong.reset();
    }

    // Cuts off the sound playing, and plays the named one from the sound bank; an empty or
    // unknown name only stops.
    void PlaySound(const std::string& name)
    {
        ReleaseSound();
        const CInterfaceSound* sound = name.empty() ? nullptr : FindInterfaceSound(name);
        if (!sound)
            return;
        CGstElementPtr pipeline = BuildSoundPipeline(*sound);
        if (!pipeline)
            return;
        m_pSound = std::make_unique<CSound>();
        m_pSound->pPipeline = std::move(pipeline);
        const CGstBusPtr bus(gst_element_get_bus(m_pSound->pPipeline.get()));
        m_pSound->nWatch = gst_bus_add_watch(bus.get(), &OnSoundMessage, this);
        // Without an output (no sound device) the sound is silent, as a missing one is.
        m_pSound->pStarting =
            CStarting::Start(m_pSound->pPipeline.get(), nullptr, [](const CStartOutcome&) {});
    }

    void ReleaseSound()
    {
        if (!m_pSound)
            return;
        m_pSound->pStarting->Cancel();
        if (m_pSound->nWatch != 0) {
            const CGstBusPtr bus(gst_element_get_bus(m_pSound->pPipeline.get()));
            gst_bus_remove_watch(bus.get());
        }
        LetGo(std::move(m_pSound->pPipeline));
        m_pSound.reset();
    }

    // Stops and releases a pipeline, waiting for it at most kReleaseWait; one that does not let
    // go in time is left to its thread, and the engine is asked to replace this player between
    // two songs (its stuck threads end with it).
    void LetGo(CGstElementPtr pipeline)
    {
        if (!ReleaseWithin(std::move(pipeline), kReleaseWait))
            Send({EPlayerMessage::kWorn, 0, {}});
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
    std::unique_ptr<CSound> m_pSound;
    // The songs' volume, 0 to 1, as the engine last said; full until it says.
    double m_dVolume = 1.0;
    CPlayerRuntime m_runtime;
    bool m_bAskedForThePictureFolder = false;
};

} // namespace

bool StartPlayerRuntime(CPlayerRuntime& runtime)
{
    const std::string programFolder = ProgramFolder();
    UseOwnPluginRegistry(JukeboxCacheFolder(), {InstalledRegistrySeed(programFolder),
                                                BuildTreeRegistrySeed(programFolder)});
    if (!InitialiseGStreamer())
        return false;
    ChooseAudioPlugins();
    // Made here, when missing, while the sandbox does not yet refuse making folders.
    const CFileDescriptor pictureFolder = OpenPictureFolder(SongArtFolder());
    struct stat info = {};
    if (pictureFolder.IsOpen() && fstat(pictureFolder.Get(), &info) == 0) {
        runtime.nPictureDevice = info.st_dev;
        runtime.nPictureInode = info.st_ino;
    }
    runtime.sandbox = EnterSandbox(PlayerSandboxPlan(pictureFolder.Get()));
    return true;
}

int RunPlayerSession(int fd)
{
    CPlayerSession session(fd);
    return session.Run();
}
