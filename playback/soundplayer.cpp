#include "playback/soundplayer.h"

#include "playback/audiosink.h"
#include "playback/noticedpipeline.h"

#include <QFile>

#include <gst/app/gstappsrc.h>

#include <utility>

namespace {

QByteArray ReadResource(const QString& resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// appsrc ! wavparse ! audioconvert ! audioresample ! sink, fed the whole WAVE file at once.
CGstElementPtr BuildSoundPipeline(const QByteArray& wave)
{
    CGstElementPtr pipeline = AdoptElement(gst_pipeline_new(nullptr));
    CGstElementPtr source = AdoptElement(gst_element_factory_make("appsrc", nullptr));
    CGstElementPtr parser = AdoptElement(gst_element_factory_make("wavparse", nullptr));
    CGstElementPtr converter = AdoptElement(gst_element_factory_make("audioconvert", nullptr));
    CGstElementPtr resampler = AdoptElement(gst_element_factory_make("audioresample", nullptr));
    CGstElementPtr sink = MakeAudioSink();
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
    gst_app_src_push_buffer(
        appSource, gst_buffer_new_memdup(wave.constData(), static_cast<gsize>(wave.size())));
    gst_app_src_end_of_stream(appSource);
    return pipeline;
}

} // namespace

struct CSoundPlayer::CImpl
{
    explicit CImpl(SoundLoader loader)
        : fnLoad(std::move(loader)), receiver([this](std::uint64_t serial) { OnNotice(serial); })
    {
    }

    void Play(const std::string& name)
    {
        pSound.reset();
        if (name.empty() || !InitialiseGStreamer())
            return;
        const QString path = QStringLiteral(":/res/") + QString::fromStdString(name).toUpper() +
                             QStringLiteral(".wav");
        const QByteArray wave = fnLoad(path);
        if (wave.isEmpty())
            return;
        CGstElementPtr pipeline = BuildSoundPipeline(wave);
        if (!pipeline)
            return;
        pSound = std::make_unique<CNoticedPipeline>(std::move(pipeline), &receiver, ++nLastSerial);
        // Without an output (no sound device) the sound is silent, as a missing one is.
        if (!pSound->Run())
            pSound.reset();
    }

    void OnNotice(std::uint64_t serial)
    {
        if (!pSound || pSound->Serial() != serial)
            return;
        bool bEnded = false;
        pSound->Drain([&bEnded](GstMessage* message) {
            const GstMessageType type = GST_MESSAGE_TYPE(message);
            if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR)
                bEnded = true;
        });
        // A finished sound would otherwise keep its stream open in the sound server.
        if (bEnded)
            pSound.reset();
    }

    SoundLoader fnLoad;
    CNoticeReceiver receiver;
    std::uint64_t nLastSerial = 0;
    // Declared last so that it goes first: its notices point at the receiver.
    std::unique_ptr<CNoticedPipeline> pSound;
};

CSoundPlayer::CSoundPlayer() : CSoundPlayer(ReadResource) {}

CSoundPlayer::CSoundPlayer(SoundLoader loader) : m_impl(std::make_unique<CImpl>(std::move(loader)))
{
}

CSoundPlayer::~CSoundPlayer() = default;

void CSoundPlayer::PlaySound(const std::string& name)
{
    // A new sound always ends the one playing, even when the new one turns out to be missing.
    m_impl->Play(name);
}

void CSoundPlayer::StopSound()
{
    m_impl->pSound.reset();
}

bool CSoundPlayer::IsSoundPlaying() const
{
    return m_impl->pSound != nullptr;
}
