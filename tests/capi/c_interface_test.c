/* The C interface as a C program sees it: compiled as C99 with -pedantic,
 * linked against the shared library (libse2arc.so, or se2arc.dll under
 * Wine). Usage: c_interface_test DATA_DIR SCRATCH_DIR, both ending in the
 * platform's separator. */
#include <math.h>
#include <se2arc/se2arc.h>
#include <stdio.h>
#include <string.h>

/* Shared by all tests: CHECK adds to the count, and main turns it into the exit status. `row`
   names the case being run and is printed with each failure; an empty string leaves the prefix
   out. */
static int failures = 0;
static const char* row = "";

/* Counts a failure and goes on, so one run reports all of them. The condition is evaluated exactly
   once whatever the build settings, unlike assert under NDEBUG, so calls with effects may stand
   inside it. The do-while makes the macro one statement, usable before an else. */
#define CHECK(cond)                                                                         \
  do {                                                                                      \
    if (!(cond)) {                                                                          \
      ++failures;                                                                           \
      fprintf(stderr, "%s:%d: %s%s%s\n", __FILE__, __LINE__, row, *row ? ": " : "", #cond); \
    }                                                                                       \
  } while (0)

/* Filled once by main. Names are appended directly, which is why both must end in a separator. */
static char data_dir[1024];
static char scratch_dir[1024];

/* `dir` followed by `name`, in a static buffer of its own per call site. */
static const char* join(char* out, size_t cap, const char* dir, const char* name) {
  /* The buffer is the caller's and is also the return value. snprintf terminates the result and
     cuts what does not fit. */
  snprintf(out, cap, "%s%s", dir, name);
  return out;
}

static int read_file(se2arc_drawing* d, const char* name) {
  /* Larger than data_dir, so the longest folder it can hold still leaves room for a file name. */
  char path[1200];
  join(path, sizeof path, data_dir, name);
  /* The interface takes a length, so the terminator is not counted. */
  return se2arc_read(d, path, strlen(path));
}

static int same_text(const char* text, size_t len, const char* expected) {
  /* The length is compared first, so memcmp runs only when both sides have that many bytes. The
     last test reads the byte after the text, which must be a NUL although the length leaves it
     out. */
  return len == strlen(expected) && memcmp(text, expected, len) == 0 && text[len] == '\0';
}

/* Returns the number of bytes read, at most cap, or -1 when the file cannot be opened, so an empty
   file and an absent one stay apart. Binary mode keeps the carriage returns that the output tests
   compare. */
static long file_bytes(const char* path, char* out, long cap) {
  FILE* f = fopen(path, "rb");
  long n;
  if (f == NULL) return -1;
  n = (long)fread(out, 1, (size_t)cap, f);
  fclose(f);
  return n;
}

static void write_file(const char* path, const char* bytes, size_t n) {
  FILE* f = fopen(path, "wb");
  /* A failed open is passed over in silence; the caller notices through its own check of the
     file's contents. */
  if (f == NULL) return;
  fwrite(bytes, 1, n, f);
  fclose(f);
}

/* ------------------------------------------------------------------------ */

static void test_version(void) {
  row = "version";
  /* The macros come from the header this program was compiled with, the functions from the library
     it runs against, so the pair catches a header and a library that do not belong together. */
  CHECK(se2arc_version_number() == SE2ARC_VERSION_NUMBER);
  CHECK(strcmp(se2arc_version(), SE2ARC_VERSION) == 0);
}

/* The keyword and the name of every kind, and "" for codes of no kind. */
static void test_kind_keywords_and_names(void) {
  /* Keywords do not identify a kind: circle and arc share "ci", text and dimension do not share
     theirs, and a line has none, since it is written as bare coordinates. The names differ for
     every kind. Codes outside the range give "" and not NULL, so the result can go straight to
     strcmp. */
  static const struct {
    int32_t kind;
    const char* keyword;
    const char* name;
  } kinds[] = {
      {SE2ARC_KIND_LINE, "", "line"},
      {SE2ARC_KIND_CIRCLE, "ci", "circle"},
      {SE2ARC_KIND_ARC, "ci", "arc"},
      {SE2ARC_KIND_TEXT, "ch", "text"},
      {SE2ARC_KIND_POINT, "pt", "point"},
      {SE2ARC_KIND_MARK, "pt", "mark"},
      {SE2ARC_KIND_DIM, "msg", "dimension"},
      {SE2ARC_KIND_BLOCK, "BL", "block"},
      {SE2ARC_KIND_SOLID2, "sl", "solid-2"},
      {SE2ARC_KIND_SOLID3, "sl", "solid-3"},
      {SE2ARC_KIND_SOLID4, "sl", "solid-4"},
      {SE2ARC_KIND_SOLID_SC, "sc", "solid-sc"},
      {SE2ARC_KIND_SOLID_SE, "se", "solid-se"},
      {SE2ARC_KIND_SOLID_SO, "so", "solid-so"},
      {SE2ARC_KIND_SOLID_SG, "sg", "solid-sg"},
      {0, "", ""},
      {-1, "", ""},
      {SE2ARC_KIND_COUNT, "", ""},
      {INT32_MIN, "", ""},
      {INT32_MAX, "", ""},
  };
  int i;
  row = "kind keywords and names";
  for (i = 0; i < (int)(sizeof kinds / sizeof kinds[0]); ++i) {
    CHECK(strcmp(se2arc_kind_keyword(kinds[i].kind), kinds[i].keyword) == 0);
    CHECK(strcmp(se2arc_kind_name(kinds[i].kind), kinds[i].name) == 0);
  }
}

/* Every kind of the small host file, in its C record. */
static void test_records_of_every_kind(void) {
  se2arc_drawing* d = NULL;
  se2arc_read_report report;
  se2arc_header header;
  se2arc_line lines[2];
  se2arc_circle circle;
  se2arc_arc arc;
  se2arc_text text;
  se2arc_point point;
  se2arc_mark mark;
  se2arc_dim dim;
  se2arc_block block;
  se2arc_solid3 solid3;
  se2arc_solid4 solid4;
  se2arc_solid_arc solid_se;
  se2arc_solid_ring solid_sg;
  se2arc_entity order[64];
  const char* name;
  size_t len;
  int32_t n, i;
  /* The counts add up to 16, the length of the file order checked further down. A dimension's own
     line and text are not counted under those kinds. */
  static const struct {
    int32_t kind;
    int32_t count;
  } counts[] = {
      {SE2ARC_KIND_LINE, 3},     {SE2ARC_KIND_CIRCLE, 1},   {SE2ARC_KIND_ARC, 1},
      {SE2ARC_KIND_TEXT, 1},     {SE2ARC_KIND_POINT, 1},    {SE2ARC_KIND_MARK, 1},
      {SE2ARC_KIND_DIM, 1},      {SE2ARC_KIND_BLOCK, 1},    {SE2ARC_KIND_SOLID2, 0},
      {SE2ARC_KIND_SOLID3, 1},   {SE2ARC_KIND_SOLID4, 1},   {SE2ARC_KIND_SOLID_SC, 1},
      {SE2ARC_KIND_SOLID_SE, 1}, {SE2ARC_KIND_SOLID_SO, 1}, {SE2ARC_KIND_SOLID_SG, 1},
  };

  row = "every kind";
  CHECK(se2arc_open(&d) == SE2ARC_OK);
  CHECK(read_file(d, "every-line-kind.txt") == SE2ARC_OK);

  CHECK(se2arc_read_report_get(d, &report) == SE2ARC_OK);
  CHECK(report.encoding == SE2ARC_ENCODING_ANSI);
  CHECK(report.from_host == 1);
  CHECK(report.replaced_bytes == 0);

  for (i = 0; i < (int32_t)(sizeof counts / sizeof counts[0]); ++i) {
    /* The kind's name labels a failure inside the loop; the general label is set again afterwards. */
    row = se2arc_kind_name(counts[i].kind);
    CHECK(se2arc_count(d, counts[i].kind) == counts[i].count);
  }
  row = "every kind";

  CHECK(se2arc_header_get(d, &header) == SE2ARC_OK);
  /* Exact comparison holds here because whole numbers and halves such as 2.5 and 0.5 have exact
     binary forms. */
  CHECK(header.layer_group_scale[0] == 100 && header.layer_group_scale[15] == 50);
  CHECK(header.paper_width == 420 && header.paper_height == 297);
  CHECK(header.text_kinds[2].height == 2.5 && header.text_kinds[3].spacing == 0.5);
  CHECK(header.text_kinds[10].colour == 5);
  CHECK(header.area_x1 == -100 && header.area_y2 == 50);
  /* Indicated points are indexed by their number, with unused ones left as gaps: number 2 is used
     and number 3 is not, so the count of 2 cannot serve as a loop bound over the array. */
  CHECK(header.indicated_points[2].used == 1 && header.indicated_points[2].mark == 2);
  CHECK(header.indicated_points[2].x == 10 && header.indicated_points[3].used == 0);
  CHECK(header.indicated_point_count == 2);
  CHECK(header.has_widths == 1 && header.utf8 == 0);

  CHECK(se2arc_drawing_file_name(d, &name, &len) == SE2ARC_OK);
  /* Either form is accepted, with or without the "file=" prefix. The bytes after the last
     backslash are the UTF-8 form of a Japanese name. */
  CHECK(same_text(name, len, "file=C:\\jww\\\xE5\x9B\xB3\xE9\x9D\xA2 1.jww") ||
        same_text(name, len, "C:\\jww\\\xE5\x9B\xB3\xE9\x9D\xA2 1.jww"));

  /* Copies two of the file's three lines, as many as the array holds. The third is seen only
     through the file order below. */
  CHECK(se2arc_records(d, SE2ARC_KIND_LINE, 0, 2, lines, sizeof lines[0]) == SE2ARC_OK);
  CHECK(lines[0].x1 == -5000 && lines[0].x2 == 5000 && lines[0].polyline == 0);
  CHECK(lines[0].attr.layer == 8 && lines[0].attr.colour == 2 && lines[0].attr.width == 17);
  CHECK(lines[1].polyline != 0 && lines[1].attr.colour == 3);

  CHECK(se2arc_records(d, SE2ARC_KIND_CIRCLE, 0, 1, &circle, sizeof circle) == SE2ARC_OK);
  CHECK(circle.r == 500);
  CHECK(se2arc_records(d, SE2ARC_KIND_ARC, 0, 1, &arc, sizeof arc) == SE2ARC_OK);
  CHECK(arc.start == 0 && arc.end == 90 && arc.flatness == 1);

  CHECK(se2arc_records(d, SE2ARC_KIND_TEXT, 0, 1, &text, sizeof text) == SE2ARC_OK);
  /* "文字  列" and the font "ＭＳ ゴシック" in UTF-8, two spaces kept. */
  CHECK(same_text(text.text, text.text_len, "\xE6\x96\x87\xE5\xAD\x97  \xE5\x88\x97"));
  /* The angle brackets are part of the font string as the interface returns it. */
  CHECK(same_text(text.font, text.font_len,
                  "<\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF>"));
  CHECK(text.kind == 2 && text.base_point == 4 && text.keyword == 0 && text.x2 == 10);

  CHECK(se2arc_records(d, SE2ARC_KIND_POINT, 0, 1, &point, sizeof point) == SE2ARC_OK);
  CHECK(point.x == 10 && point.attr.colour == 3);
  CHECK(se2arc_records(d, SE2ARC_KIND_MARK, 0, 1, &mark, sizeof mark) == SE2ARC_OK);
  CHECK(mark.scale == 1.5 && mark.angle == 45 && mark.code == 3);

  CHECK(se2arc_records(d, SE2ARC_KIND_DIM, 0, 1, &dim, sizeof dim) == SE2ARC_OK);
  /* The dimension's text has keyword 2, where the plain text above has 0, and it spells out the x2
     of the dimension's line. */
  CHECK(dim.line.x2 == 1000 && dim.text.keyword == 2);
  CHECK(same_text(dim.text.text, dim.text.text_len, "1000"));

  CHECK(se2arc_records(d, SE2ARC_KIND_BLOCK, 0, 1, &block, sizeof block) == SE2ARC_OK);
  CHECK(same_text(block.name, block.name_len, "\xE9\x83\xA8\xE5\x93\x81"));

  CHECK(se2arc_records(d, SE2ARC_KIND_SOLID3, 0, 1, &solid3, sizeof solid3) == SE2ARC_OK);
  CHECK(solid3.attr.colour == 10 && solid3.rgb == 255 && solid3.y3 == 10);
  CHECK(se2arc_records(d, SE2ARC_KIND_SOLID4, 0, 1, &solid4, sizeof solid4) == SE2ARC_OK);
  CHECK(solid4.y4 == 10 && solid4.x4 == 0);
  CHECK(se2arc_records(d, SE2ARC_KIND_SOLID_SE, 0, 1, &solid_se, sizeof solid_se) == SE2ARC_OK);
  /* The sweep is a full turn in radians, while the arc above ends at 90 degrees: the two kinds use
     different angle units. Two pi has no exact binary form, hence the tolerance. */
  CHECK(solid_se.code == 100 && fabs(solid_se.sweep - 6.28318530717959) < 1e-12);
  CHECK(se2arc_records(d, SE2ARC_KIND_SOLID_SG, 0, 1, &solid_sg, sizeof solid_sg) == SE2ARC_OK);
  CHECK(solid_sg.inner_r == 2 && solid_sg.r == 5);

  /* The call writes n entries into an array of 64, which the 16 expected here fit. */
  n = se2arc_order_count(d);
  CHECK(n == 16);
  CHECK(se2arc_order(d, 0, n, order) == SE2ARC_OK);
  CHECK(order[0].kind == SE2ARC_KIND_LINE && order[0].index == 0);
  CHECK(order[1].kind == SE2ARC_KIND_CIRCLE && order[2].kind == SE2ARC_KIND_ARC);
  /* The last entity of the file is the third line. Its index is 2, counted among the lines, though
     it stands at position 15 in the order. */
  CHECK(order[n - 1].kind == SE2ARC_KIND_LINE && order[n - 1].index == 2);
  se2arc_close(d);
}

/* The encodings by their byte-order marks, and what the output takes. */
static void test_encodings(void) {
  /* The utf8 column is the header's flag for the output and differs from the input encoding: both
     UTF-16 files leave it at 0, and only the UTF-8 file sets it. */
  static const struct {
    const char* file;
    int32_t encoding;
    int32_t utf8;
  } rows[] = {
      {"encoding-cp932.txt", SE2ARC_ENCODING_ANSI, 0},
      {"encoding-utf8-bom.txt", SE2ARC_ENCODING_UTF8, 1},
      {"encoding-utf16le-bom.txt", SE2ARC_ENCODING_UTF16LE, 0},
      {"encoding-utf16be-bom.txt", SE2ARC_ENCODING_UTF16BE, 0},
  };
  size_t i;
  for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    se2arc_drawing* d = NULL;
    se2arc_read_report report;
    se2arc_header header;
    se2arc_text text;
    row = rows[i].file;
    CHECK(se2arc_open(&d) == SE2ARC_OK);
    CHECK(read_file(d, rows[i].file) == SE2ARC_OK);
    CHECK(se2arc_read_report_get(d, &report) == SE2ARC_OK);
    CHECK(report.encoding == rows[i].encoding && report.replaced_bytes == 0);
    /* The header field is looked at only when the call succeeded, since the struct is otherwise
       uninitialised. */
    CHECK(se2arc_header_get(d, &header) == SE2ARC_OK && header.utf8 == rows[i].utf8);
    CHECK(se2arc_count(d, SE2ARC_KIND_TEXT) == 1 && se2arc_count(d, SE2ARC_KIND_CIRCLE) == 1);
    CHECK(se2arc_records(d, SE2ARC_KIND_TEXT, 0, 1, &text, sizeof text) == SE2ARC_OK);
    /* "日本語  テキスト" in every encoding. */
    CHECK(same_text(text.text, text.text_len,
                    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E  "
                    "\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"));
    se2arc_close(d);
  }
}

/* Failures give their codes, and the drawing stays as it was. */
static void test_failed_reads_leave_the_drawing(void) {
  static const struct {
    const char* file;
    int code;
  } rows[] = {
      {"no-such-file.txt", SE2ARC_NOTFOUND},
      {"line-ends.txt", SE2ARC_CUT},
  };
  size_t i;
  for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    se2arc_drawing* d = NULL;
    se2arc_read_report report;
    row = rows[i].file;
    CHECK(se2arc_open(&d) == SE2ARC_OK);
    /* A good read comes first so that the failing one has records to lose. The two files are told
       apart by their counts: this one has a circle, a text and no lines. */
    CHECK(read_file(d, "encoding-utf8-bom.txt") == SE2ARC_OK);
    CHECK(read_file(d, rows[i].file) == rows[i].code);
    /* The message must name the file that failed, not the one still loaded. */
    CHECK(strstr(se2arc_errmsg(d), rows[i].file) != NULL);
    CHECK(se2arc_count(d, SE2ARC_KIND_CIRCLE) == 1 && se2arc_count(d, SE2ARC_KIND_LINE) == 0);
    CHECK(se2arc_order_count(d) == 2);
    CHECK(se2arc_read_report_get(d, &report) == SE2ARC_OK);
    /* The report still describes the earlier read that succeeded, not the last attempt. */
    CHECK(report.encoding == SE2ARC_ENCODING_UTF8);
    se2arc_close(d);
  }
}

/* Wrong calls are told apart from failures and change nothing. */
static void test_misuse(void) {
  se2arc_drawing* d = NULL;
  /* Room for two although the file has one circle, so the request for two below is wrong only
     because of the drawing's count. */
  se2arc_circle circles[2];
  se2arc_line line;
  const char* text;
  size_t len;
  row = "misuse";
  CHECK(se2arc_open(&d) == SE2ARC_OK);
  CHECK(read_file(d, "every-line-kind.txt") == SE2ARC_OK);
  CHECK(se2arc_records(NULL, SE2ARC_KIND_CIRCLE, 0, 1, circles, sizeof circles[0]) ==
        SE2ARC_MISUSE);
  CHECK(se2arc_records(d, SE2ARC_KIND_CIRCLE, 0, 2, circles, sizeof circles[0]) == SE2ARC_MISUSE);
  CHECK(se2arc_records(d, SE2ARC_KIND_CIRCLE, -1, 1, circles, sizeof circles[0]) == SE2ARC_MISUSE);
  /* The size is that of a line record while the kind is circle; the mismatch is refused rather
     than writing circles at the wrong stride. */
  CHECK(se2arc_records(d, SE2ARC_KIND_CIRCLE, 0, 1, &line, sizeof line) == SE2ARC_MISUSE);
  /* Codes 0 and SE2ARC_KIND_COUNT lie just outside the valid range on either side. They are misuse
     even when no records are asked for. */
  CHECK(se2arc_records(d, 0, 0, 0, circles, sizeof circles[0]) == SE2ARC_MISUSE);
  CHECK(se2arc_records(d, SE2ARC_KIND_COUNT, 0, 0, circles, sizeof circles[0]) == SE2ARC_MISUSE);
  /* Starting at the count and asking for nothing is a valid empty range, so a caller's paging loop
     may end there without a special case. */
  CHECK(se2arc_records(d, SE2ARC_KIND_CIRCLE, 1, 0, circles, sizeof circles[0]) == SE2ARC_OK);
  /* The count has no result code to return, so a wrong kind or a null drawing gives 0. */
  CHECK(se2arc_count(d, 99) == 0 && se2arc_count(NULL, SE2ARC_KIND_LINE) == 0);
  CHECK(strcmp(se2arc_kind_name(99), "") == 0);
  CHECK(se2arc_layer_name(d, 16, 0, &text, &len) == SE2ARC_MISUSE);
  CHECK(se2arc_writer_init(d) == SE2ARC_OK);
  /* Neither text is valid UTF-8: the bytes FF and FE occur in no sequence, and C0 AF is an
     overlong form of the slash. Both are refused before anything is queued, as the empty queue
     below shows. */
  CHECK(se2arc_write_text(d, 0, 0, 0, 10, 0, "\xFF\xFE", 2) == SE2ARC_MISUSE);
  CHECK(se2arc_write_text(d, 0, 0, 0, 10, 0, "\xC0\xAF", 2) == SE2ARC_MISUSE);
  CHECK(se2arc_queue_count(d) == 0);
  /* An empty path counts as a wrong call, not as a file that was not found, and the drawing read
     earlier stays loaded. */
  CHECK(se2arc_read(d, "", 0) == SE2ARC_MISUSE);
  CHECK(se2arc_count(d, SE2ARC_KIND_CIRCLE) == 1);
  CHECK(strcmp(se2arc_errstr(SE2ARC_NOMEM), "out of memory") == 0);
  CHECK(strcmp(se2arc_errstr(12345), "unknown result code") == 0);
  se2arc_close(d);
  /* Closing a null drawing is allowed, so cleanup code needs no test of its own. */
  se2arc_close(NULL);
}

/* The writer's lines, exactly as the host reads them. */
static void test_writer_lines(void) {
  /* Eight lines from twelve calls: the repeated colour and the three refused shapes add nothing.
     The quote that opens the text is not closed; the text runs to the end of its line. */
  static const char* const expected[] = {
      "hd", "lg1", "ly2", "lc3", "lt1", "0 0 10 0", "ci 0 0 5", "ch 0 0 10 0 \"\xE5\x86\x86",
  };
  se2arc_drawing* d = NULL;
  size_t i;
  row = "writer";
  CHECK(se2arc_open(&d) == SE2ARC_OK);
  CHECK(se2arc_writer_init(d) == SE2ARC_OK);
  CHECK(se2arc_delete_selection(d) == SE2ARC_OK);
  CHECK(se2arc_write_layer_group(d, 1) == SE2ARC_OK);
  CHECK(se2arc_write_layer(d, 2) == SE2ARC_OK);
  CHECK(se2arc_write_colour(d, 3, 0) == SE2ARC_OK);
  CHECK(se2arc_write_line_type(d, 1, 0) == SE2ARC_OK);
  CHECK(se2arc_write_colour(d, 3, 0) == SE2ARC_OK); /* unchanged: no line */
  CHECK(se2arc_write_line(d, 0, 0, 10, 0) == SE2ARC_OK);
  /* Start and end are the same point, so there is no line to draw. The radius of 0 and the text
     with a zero direction below are refused likewise. */
  CHECK(se2arc_write_line(d, 1, 1, 1, 1) == SE2ARC_REFUSED);
  CHECK(se2arc_write_circle(d, 0, 0, 5) == SE2ARC_OK);
  CHECK(se2arc_write_circle(d, 0, 0, 0) == SE2ARC_REFUSED);
  CHECK(se2arc_write_text(d, 0, 0, 0, 10, 0, "\xE5\x86\x86", 3) == SE2ARC_OK);
  CHECK(se2arc_write_text(d, 0, 0, 0, 0, 0, "x", 1) == SE2ARC_REFUSED);
  CHECK(se2arc_queue_count(d) == (int32_t)(sizeof expected / sizeof expected[0]));
  for (i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
    const char* text = NULL;
    size_t len = 0;
    CHECK(se2arc_queue_line(d, (int32_t)i, &text, &len) == SE2ARC_OK);
    /* The pointer is tested first, so a failed call counts as a failed check instead of crashing
       the run. */
    CHECK(text != NULL && same_text(text, len, expected[i]));
  }
  se2arc_close(d);
}

/* The read file re-emitted and saved: UTF-8 in, UTF-8 with its mark out;
 * a save into a missing folder leaves the file that is there. */
static void test_reemit_and_save(void) {
  /* The file's text in its layer group, kind and font ("ＭＳ 明朝"), then
   * its circle, in the colour and line type it needs. */
  static const char expected[] =
      "\xEF\xBB\xBFhd\r\nlg1\r\nly0\r\ncn1\r\ncc0\r\n"
      "cn\"$<\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D>\r\n"
      "ch 0 0 10 0 \"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E  "
      "\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\r\n"
      "lc1\r\nlt1\r\nci 0 0 5\r\n";
  se2arc_drawing* d = NULL;
  se2arc_left_out left_out;
  char path[1200], missing[1200], bytes[4096];
  long n;
  row = "re-emission";
  join(path, sizeof path, scratch_dir, "JWC_TEMP.TXT");
  /* The forward slash also works as a separator on Windows. */
  join(missing, sizeof missing, scratch_dir, "no-such-folder/JWC_TEMP.TXT");
  CHECK(se2arc_open(&d) == SE2ARC_OK);
  CHECK(read_file(d, "encoding-utf8-bom.txt") == SE2ARC_OK);
  /* The deletion is queued before the re-emission, so that its "hd" comes first in the saved file,
     right after the byte-order mark. */
  CHECK(se2arc_writer_init(d) == SE2ARC_OK);
  CHECK(se2arc_delete_selection(d) == SE2ARC_OK);
  CHECK(se2arc_reemit(d, NULL, 0) == SE2ARC_OK);
  CHECK(se2arc_left_out_get(d, &left_out) == SE2ARC_OK && left_out.total == 0);
  /* Three known bytes to tell the cases apart: still three after the failed save, and replaced
     entirely by the good one. */
  write_file(path, "old", 3);
  CHECK(se2arc_save(d, missing, strlen(missing)) == SE2ARC_NOTFOUND);
  CHECK(strstr(se2arc_errmsg(d), "no-such-folder") != NULL);
  CHECK(file_bytes(path, bytes, sizeof bytes) == 3);
  CHECK(se2arc_save(d, path, strlen(path)) == SE2ARC_OK);
  n = file_bytes(path, bytes, sizeof bytes);
  /* sizeof counts the literal's terminating NUL, which is not in the file. The buffer is much
     larger than the expected text, so trailing extra bytes would show in n. */
  CHECK(n == (long)sizeof expected - 1);
  CHECK(n > 0 && memcmp(bytes, expected, sizeof expected - 1) == 0);
  se2arc_close(d);
}

/* What re-emission leaves out, by kind and reason: the host has no command
 * for a block reference. */
static void test_left_out(void) {
  se2arc_drawing* d = NULL;
  se2arc_left_out left_out;
  row = "left out";
  CHECK(se2arc_open(&d) == SE2ARC_OK);
  CHECK(read_file(d, "every-line-kind.txt") == SE2ARC_OK);
  CHECK(se2arc_writer_init(d) == SE2ARC_OK);
  CHECK(se2arc_reemit(d, NULL, 1) == SE2ARC_OK);
  CHECK(se2arc_left_out_get(d, &left_out) == SE2ARC_OK);
  /* Indexed by kind code, then by reason. With a total of 1, the other fifteen of the file's
     sixteen entities were written. */
  CHECK(left_out.count[SE2ARC_KIND_BLOCK][SE2ARC_LEFT_OUT_BLOCK_REFERENCE] == 1);
  CHECK(left_out.total == 1 && left_out.stopped_by_esc == 0);
  se2arc_close(d);
}

/* A text's vector length: half-width characters half the kind's width,
 * the spacing between two, at the layer group's scale. */
static void test_text_length(void) {
  /* For "R=10" at width 3, four half-width characters take 4 * 1.5 = 6, times the scale of 100
     gives 600. Spacing 0.5 adds three gaps, 6 + 1.5 = 7.5, so 750. The empty text gives 0 even
     with spacing set. */
  static const struct {
    const char* text;
    double width, spacing, scale, length;
  } rows[] = {
      {"R=10", 3, 0, 100, 600},
      {"R=10", 3, 0.5, 100, 750},
      {"\xE5\x86\x86", 3, 0, 1, 3}, /* one full-width character */
      {"", 3, 0.5, 100, 0},
  };
  size_t i;
  for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    /* Starts at a value no length can have, so a call that reports success without writing a
       result fails the check. */
    double length = -1;
    row = rows[i].text;
    CHECK(se2arc_text_length(rows[i].text, strlen(rows[i].text), rows[i].width, rows[i].spacing,
                             rows[i].scale, &length) == SE2ARC_OK);
    CHECK(fabs(length - rows[i].length) < 1e-9);
  }
  CHECK(se2arc_text_length("\xFF", 1, 3, 0, 1, NULL) == SE2ARC_MISUSE);
}

/* Appended entities join the records and the file order; degenerate ones
 * are refused and change nothing. */
static void test_appenders(void) {
  se2arc_drawing* d = NULL;
  /* Filled by position: the second value is the layer group and the third the layer, as the checks
     on the copied circle confirm. */
  se2arc_attributes attr = {0, 3, 4, 5, 1, 0, 0};
  se2arc_circle circle;
  se2arc_text text;
  se2arc_entity last;
  row = "appenders";
  CHECK(se2arc_open(&d) == SE2ARC_OK);
  CHECK(se2arc_append_circle(d, &attr, 1, 2, 3) == SE2ARC_OK);
  CHECK(se2arc_append_circle(d, &attr, 1, 2, 0) == SE2ARC_REFUSED);
  /* The font goes to the text appended after it, so this call has to come first. */
  CHECK(se2arc_next_font(d, "Arial", 5) == SE2ARC_OK);
  /* Null attributes are accepted; the text is appended all the same. */
  CHECK(se2arc_append_text(d, NULL, 0, 0, 0, 10, 0, "\xE5\x86\x86", 3) == SE2ARC_OK);
  /* Two entities in the order, the circle and the text: the circle with radius 0 left no entry
     behind. */
  CHECK(se2arc_count(d, SE2ARC_KIND_CIRCLE) == 1 && se2arc_order_count(d) == 2);
  CHECK(se2arc_records(d, SE2ARC_KIND_CIRCLE, 0, 1, &circle, sizeof circle) == SE2ARC_OK);
  CHECK(circle.attr.layer_group == 3 && circle.attr.layer == 4 && circle.r == 3);
  CHECK(se2arc_records(d, SE2ARC_KIND_TEXT, 0, 1, &text, sizeof text) == SE2ARC_OK);
  CHECK(same_text(text.font, text.font_len, "Arial"));
  CHECK(same_text(text.text, text.text_len, "\xE5\x86\x86"));
  /* Asks for one entry starting at position 1, so the text follows the circle in the order of
     appending. */
  CHECK(se2arc_order(d, 1, 1, &last) == SE2ARC_OK && last.kind == SE2ARC_KIND_TEXT);
  se2arc_close(d);
}

/* Exit status 2 means a wrong command line, 1 failed checks, 0 success. Each test opens and closes
   drawings of its own, so they do not depend on one another's order; both folders must be set
   before the first test that touches a file. */
int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s DATA_DIR SCRATCH_DIR\n", argv[0]);
    return 2;
  }
  snprintf(data_dir, sizeof data_dir, "%s", argv[1]);
  snprintf(scratch_dir, sizeof scratch_dir, "%s", argv[2]);
  test_version();
  test_kind_keywords_and_names();
  test_records_of_every_kind();
  test_encodings();
  test_failed_reads_leave_the_drawing();
  test_misuse();
  test_writer_lines();
  test_reemit_and_save();
  test_appenders();
  test_left_out();
  test_text_length();
  if (failures != 0) fprintf(stderr, "%d checks failed\n", failures);
  /* Returns 1 rather than the count, since an exit status may keep only its low eight bits, and
     256 failures would then look like success. */
  return failures == 0 ? 0 : 1;
}
