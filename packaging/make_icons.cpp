// Build-time tool: makes the desktop's icons from the program's icon file.
// Usage: make_icons ICON OUTPUT_FOLDER SIZE...
// Writes OUTPUT_FOLDER/<size>x<size>/orvelia.png for each size, from the largest image in ICON.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: make_icons ICON OUTPUT_FOLDER SIZE...\n", stderr);
        return 2;
    }
    // Image plug-ins (the icon reader among them) are found through the application.
    qputenv("QT_QPA_PLATFORM", "minimal");
    QGuiApplication application(argc, argv);
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QImage largest;
    do {
        const QImage image = reader.read();
        if (!image.isNull() && image.width() > largest.width()) largest = image;
    } while (reader.jumpToNextImage());
    if (largest.isNull()) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QStringLiteral("%1x%1").arg(size);
        const QImage icon =
            largest.convertToFormat(QImage::Format_ARGB32)
                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (size <= 0 || !output.mkpath(folder) ||
            !icon.save(output.filePath(folder + QStringLiteral("/orvelia.png")), "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write the %s icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
