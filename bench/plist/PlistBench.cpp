// vanta-plist-bench IN OUT [xml|binary|ascii]: reads a property list, writes it back in the given
// form (XML by default) and prints the parse and write times in seconds on stdout.

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <cstdio>
#include <cstring>

// Exits with 2 on too few arguments and 1 when reading, parsing or writing fails. File access
// stays outside both timings, which cover only the conversion between bytes and the value in
// memory.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: vanta-plist-bench IN OUT [xml|binary|ascii]\n");
        return 2;
    }
    // An unknown third argument keeps XML without complaint: "bin" writes XML, only "binary"
    // selects the binary form.
    PlistIO::Format format = PlistIO::Format::XML;
    if (argc > 3 && std::strcmp(argv[3], "binary") == 0)
        format = PlistIO::Format::Binary;
    else if (argc > 3 && std::strcmp(argv[3], "ascii") == 0)
        format = PlistIO::Format::ASCII;

    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = in.readAll();

    QElapsedTimer timer;
    timer.start();
    Error error;
    const Plist value = PlistIO::read(bytes, &error);
    const double parseSeconds = double(timer.nsecsElapsed()) / 1e9;
    // A null value is taken as a failed parse. Leaving here, before OUT is opened, keeps an
    // existing file there untouched.
    if (value.isNull()) {
        std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    timer.restart();
    const QByteArray written = PlistIO::write(value, format);
    const double writeSeconds = double(timer.nsecsElapsed()) / 1e9;

    QFile out(QString::fromLocal8Bit(argv[2]));
    // A short write counts as failure too, and then no times are printed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(written) != written.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("parse %.3f s\nwrite %.3f s\n", parseSeconds, writeSeconds);
    return 0;
}
