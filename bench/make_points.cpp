// Writes the inputs of the command-line benchmark into a folder, N lines each, the same on
// every run:
//   latlong.txt   "lat long" in zone 18 north (forward; every program reads this one)
//   grid.txt      "x y" in metres, zone 18 north (inverse, zone given on the command line)
//   zone-grid.txt "18n x y", the same points with the zone on each line (for GeoConvert)
//   points.csv    the latlong.txt points as a CSV file with a header and six other columns
//                 (id, a quoted name with a comma, elevation, notes, date, code)
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class Output {
  public:
    explicit Output(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
        if (file_ == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
    }
    ~Output() {
        if (std::fclose(file_) != 0) {
            std::perror("make_points");
            std::exit(1);
        }
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Write(const char* first, const char* last) {
        std::fwrite(first, 1, static_cast<std::size_t>(last - first), file_);
    }

  private:
    std::FILE* file_;
};

char* Fixed(char* p, double value, int decimals) {
    return std::to_chars(p, p + 64, value, std::chars_format::fixed, decimals).ptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: projkit-bench-points N FOLDER\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    const std::string folder = argv[2];
    Output latlong(folder + "/latlong.txt");
    Output grid(folder + "/grid.txt");
    Output zoneGrid(folder + "/zone-grid.txt");
    Output csv(folder + "/points.csv");
    const char header[] = "id,name,lat,lon,elevation,notes,date,code\n";
    csv.Write(header, header + sizeof header - 1);
    unsigned long long state = 42;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    char line[256];
    for (long i = 0; i < count; ++i) {
        // Latitudes 0..80 north, longitudes across zone 18 (-78..-72), six decimals.
        char* p = Fixed(line, 80.0 * next(), 6);
        *p++ = ' ';
        p = Fixed(p, -78.0 + 6.0 * next(), 6);
        *p++ = '\n';
        latlong.Write(line, p);
        char row[320];
        const int head = std::snprintf(row, sizeof row, "%ld,\"Station %ld, north\",", i, i);
        char* r = row + head;
        std::memcpy(r, line, static_cast<std::size_t>(p - 1 - line));
        r += p - 1 - line;
        *std::find(row + head, r, ' ') = ',';
        const int tail =
            std::snprintf(r, 64, ",%.1f,checked,2026-12-16,A%ld\n", 100.0 * next(), i % 10);
        csv.Write(row, r + tail);
        // Eastings and northings inside the zone's grid, millimetres.
        char* q = Fixed(line + 4, 166000.0 + 668000.0 * next(), 3);
        *q++ = ' ';
        q = Fixed(q, 9300000.0 * next(), 3);
        *q++ = '\n';
        grid.Write(line + 4, q);
        line[0] = '1';
        line[1] = '8';
        line[2] = 'n';
        line[3] = ' ';
        zoneGrid.Write(line, q);
    }
    return 0;
}
