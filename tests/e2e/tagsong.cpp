// Makes the tagged songs and the pictures of the scenarios about a song's own tags:
//   tagsong picture OUT SEED      a small picture drawn from the seed, as PNG
//   tagsong song OUT SECONDS [--title TEXT | --title-file FILE] [--artist TEXT]... [--album TEXT]
//                            [--track N] [--picture FILE]
// A song is a tone of that length with an ID3v2 tag of what is given; a title from a file may
// be longer than a command line takes.
#include "tests/playback/testmedia.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

int Usage()
{
    std::fputs("usage: tagsong picture OUT SEED | tagsong song OUT SECONDS [options]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return Usage();
    const QString out = args.at(2);
    if (args.at(1) == QLatin1String("picture"))
        return WriteBytes(out, MakePicture(args.at(3).toInt())) ? 0 : 1;
    if (args.at(1) != QLatin1String("song"))
        return Usage();
    bool bNumber = false;
    const double seconds = args.at(3).toDouble(&bNumber);
    if (!bNumber || seconds <= 0)
        return Usage();
    CTestTags tags;
    for (int i = 4; i + 1 < args.size(); i += 2) {
        const QString& option = args.at(i);
        const QString& value = args.at(i + 1);
        if (option == QLatin1String("--title"))
            tags.title = value;
        else if (option == QLatin1String("--title-file"))
            tags.title = QString::fromUtf8(ReadBytes(value));
        else if (option == QLatin1String("--artist"))
            tags.artists.append(value);
        else if (option == QLatin1String("--album"))
            tags.album = value;
        else if (option == QLatin1String("--track"))
            tags.nTrackNumber = value.toUInt();
        else if (option == QLatin1String("--picture"))
            tags.picture = ReadBytes(value);
        else
            return Usage();
    }
    if (!WriteTaggedMp3(out, seconds, tags)) {
        std::fprintf(stderr, "tagsong: could not write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
