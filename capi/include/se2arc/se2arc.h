/*
 * se2arc.h: the C interface of the se2arc library, for any language that can
 * call C (C, C++, Python's ctypes, ...). It reads the host's transfer file
 * JWC_TEMP.TXT, hands out its header facts and its entities as plain records,
 * queues command lines for the host, re-emits the whole drawing and saves.
 *
 * Plain C99; compiles as C++ as well. Built as libse2arc.so on Linux and as
 * se2arc.dll for 32-bit and 64-bit Windows, which needs no DLL beyond the
 * system's own. Calls use the platform's C calling convention (cdecl).
 *
 * The conventions every call follows
 *
 *   Handles. A drawing (se2arc_drawing) is opaque: se2arc_open makes one,
 *   se2arc_close releases it. A handle is used by one thread at a time;
 *   different handles may be used by different threads at once.
 *
 *   Results. Every call that can fail returns an int: SE2ARC_OK (0) or one of
 *   the codes below. A call that fails leaves the drawing exactly as it was:
 *   its records, its queue of command lines and the writer's record of the
 *   attributes it has written. Only the message of the last failure changes
 *   (se2arc_errmsg). Memory that runs out is the code SE2ARC_NOMEM, never an
 *   abort; nothing of the C++ implementation (types, exceptions) crosses
 *   this interface.
 *
 *   Texts. Every text crosses as UTF-8 with an explicit length in bytes; no
 *   text needs a terminating NUL on the way in, and every text handed out has
 *   one after its length. Paths are UTF-8 too, on Windows as well. Texts the
 *   drawing hands out are owned by the drawing: a record's font, content or
 *   name stays valid until the next call that changes the records
 *   (se2arc_read, an appender, se2arc_clear); a name or a queued line from
 *   the calls that give one text stays valid until the next such call; both
 *   end with se2arc_close. Copy a text to keep it longer.
 *
 *   Records. Each entity kind has a plain struct. se2arc_count gives how many
 *   entities of a kind the drawing holds, and se2arc_records copies any run
 *   of them into an array of the caller's in one call. se2arc_order gives
 *   every entity in file order as (kind, index).
 *
 * A program's course
 *
 *   se2arc_open, se2arc_read        read the host's file; check the report
 *   se2arc_records, ...             look at the drawing
 *   se2arc_next_*, se2arc_append_*  add entities (optional)
 *   se2arc_writer_init              always, before the first write call: a new queue
 *   se2arc_delete_selection         "hd", first, when the program replaces the selection
 *   se2arc_reemit_rules             the selection back, with rules for what changes
 *   se2arc_write_*                  the program's own entities
 *   se2arc_save                     write the queue over the host's file; after "hd"
 *                                   only when nothing of the selection is lost
 *   se2arc_close
 *
 * After "hd" the host has deleted everything it handed over: whatever the
 * queue does not write back is gone from the user's drawing. se2arc_save
 * refuses such a queue (SE2ARC_LOSS); what an author needs to know of the
 * host besides (batch directives, solids, text kinds, colours) is in the
 * README's "What an author needs to know of the host".
 *
 * An example: every circle labelled with its radius.
 *
 *   se2arc_drawing* d = NULL;
 *   if (se2arc_open(&d) != SE2ARC_OK) return 1;
 *   if (se2arc_read(d, path, strlen(path)) != SE2ARC_OK) {
 *     fprintf(stderr, "%s\n", se2arc_errmsg(d));
 *     se2arc_close(d);
 *     return 1;
 *   }
 *   se2arc_writer_init(d);
 *   int32_t n = se2arc_count(d, SE2ARC_KIND_CIRCLE);
 *   for (int32_t i = 0; i < n; ++i) {
 *     se2arc_circle c;
 *     se2arc_records(d, SE2ARC_KIND_CIRCLE, i, 1, &c, sizeof c);
 *     ... format the label, then se2arc_write_text(d, 0, c.cx, c.cy, ...)
 *   }
 *   int rc = se2arc_save(d, path, strlen(path));
 *   se2arc_close(d);
 */
#ifndef SE2ARC_H
#define SE2ARC_H

#include <stddef.h>
#include <stdint.h>

/* SE2ARC_API marks the functions of the interface: exported from the shared
 * library while it is built (SE2ARC_BUILDING_LIBRARY), imported from the DLL
 * by a Windows program, and plain declarations for a program that links the
 * interface's objects statically (SE2ARC_STATIC). */
#if defined(SE2ARC_STATIC)
#define SE2ARC_API
#elif defined(_WIN32)
#if defined(SE2ARC_BUILDING_LIBRARY)
#define SE2ARC_API __declspec(dllexport)
#else
#define SE2ARC_API __declspec(dllimport)
#endif
#elif defined(SE2ARC_BUILDING_LIBRARY)
#define SE2ARC_API __attribute__((visibility("default")))
#else
#define SE2ARC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A drawing: the records of one transfer file, the queue of command lines
 * for the host and the writer's record of what it has written. Opaque. */
typedef struct se2arc_drawing se2arc_drawing;

/* ------------------------------------------------------------------------
 * Version
 * ------------------------------------------------------------------------ */

/* The version of this header: "major.minor.patch", and as one number
 * major * 1000000 + minor * 1000 + patch. */
#include "se2arc_version.h"

/* The version of the library actually loaded, which a program compares with
 * SE2ARC_VERSION_NUMBER: records and calls change only with the major
 * number. */
SE2ARC_API const char* se2arc_version(void);
SE2ARC_API int32_t se2arc_version_number(void);

/* ------------------------------------------------------------------------
 * Result codes and messages
 * ------------------------------------------------------------------------ */

#define SE2ARC_OK 0
/* A read or write failed for a reason none of the codes below names. */
#define SE2ARC_ERROR 1
/* Memory ran out. The drawing is as it was before the call. */
#define SE2ARC_NOMEM 2
/* No file of that name, or its folder is missing. */
#define SE2ARC_NOTFOUND 3
/* The name is a folder. */
#define SE2ARC_ISDIR 4
/* The name is a device, a FIFO, a socket or a loop of links. */
#define SE2ARC_NOTFILE 5
/* No permission, or a read-only file system. */
#define SE2ARC_DENIED 6
/* The disk or the quota is full. */
#define SE2ARC_NOSPACE 7
/* The path is too long for the system. */
#define SE2ARC_TOOLONG 8
/* se2arc_read: a NUL byte ended the file's text before its end, so only its
 * first part could be read (a file cut short, or UTF-16 without its
 * byte-order mark: the message says which). The drawing is as it was before
 * the call. */
#define SE2ARC_CUT 9
/* A call made wrongly: a NULL handle or pointer, a kind or index out of
 * range, a record size that is not the kind's, a text that is not UTF-8.
 * The message names which. */
#define SE2ARC_MISUSE 10
/* A writer or appender call whose entity is degenerate (coinciding points,
 * no radius, a code the host does not take, ...): nothing was queued or
 * added, as the host would draw nothing. An appender also refuses an entity
 * it finds no memory for. Not a failure of the drawing: it stays usable. */
#define SE2ARC_REFUSED 11
/* se2arc_save: the file was being overwritten in place (its folder takes no
 * new file) when the write failed, so it now holds neither its old content
 * nor the new one. Every other failed save leaves the file as it was. */
#define SE2ARC_DAMAGED 12
/* A writer or appender call given a value the host would misread: a number
 * that is not finite (NaN, infinity), or a code outside the ranges under
 * "The host's codes" below. The message names the argument and its range
 * ("layer 16 is outside 0 .. 15"). Nothing was queued or changed. */
#define SE2ARC_RANGE 13
/* A text holds a character that the output file's encoding cannot hold
 * (code page 932 unless the read file was UTF-8). The message names the
 * character and its position; nothing was queued. se2arc_set_text_mode
 * chooses to write such characters as "?" instead. */
#define SE2ARC_UNENCODABLE 14
/* A writer call out of the writer's course: "hd" after other lines, a
 * second re-emission into one queue. The message says which; nothing was
 * queued. */
#define SE2ARC_COURSE 15
/* se2arc_save: the queue starts with "hd" but does not write back every
 * entity of the selection, so the host would delete some for good. The
 * message counts them by kind and reason; the file is as it was.
 * se2arc_save_losing writes such a queue on purpose. */
#define SE2ARC_LOSS 16

/* A short English text for a result code ("out of memory"); never NULL. */
SE2ARC_API const char* se2arc_errstr(int code);

/* The message of the last call on `d` that failed, naming the file and the
 * cause where there is one ("JWC_TEMP.TXT: no such file or folder"); "not an
 * error" while no call has failed. UTF-8; valid until the next failing call
 * on `d`. With a NULL handle: the message of this thread's last failed call
 * that took no drawing (se2arc_text_length) or was given none. */
SE2ARC_API const char* se2arc_errmsg(const se2arc_drawing* d);

/* ------------------------------------------------------------------------
 * Opening, reading, closing
 * ------------------------------------------------------------------------ */

/* Makes an empty drawing: the host's defaults (sheet A0, every layer-group
 * scale 1, the ten text kinds), no entity, an empty queue. *out is NULL on
 * failure. */
SE2ARC_API int se2arc_open(se2arc_drawing** out);

/* Releases the drawing and every text it handed out. NULL is no error. */
SE2ARC_API void se2arc_close(se2arc_drawing* d);

/* Empties the drawing: every entity, the header facts, the queue, as a new
 * drawing holds them. */
SE2ARC_API int se2arc_clear(se2arc_drawing* d);

/* Reads a transfer file into the drawing, after what it already holds. The
 * encoding comes from the byte-order mark: UTF-8, UTF-16 LE or BE, and code
 * page 932 without one. A token that is not a number reads as 0 and an
 * unknown line is ignored, as the host does. Only a file read to its end
 * changes the drawing: a missing file (SE2ARC_NOTFOUND and its kin), a NUL
 * before the end (SE2ARC_CUT), a read error or memory that runs out leave it
 * as it was. Whether the bytes looked right is in the read's report. */
SE2ARC_API int se2arc_read(se2arc_drawing* d, const char* path, size_t path_len);

/* The text encodings of a transfer file. */
#define SE2ARC_ENCODING_ANSI 0 /* code page 932, no byte-order mark */
#define SE2ARC_ENCODING_UTF8 1
#define SE2ARC_ENCODING_UTF16LE 2
#define SE2ARC_ENCODING_UTF16BE 3

/* What the last successful se2arc_read found besides the entities. */
typedef struct se2arc_read_report {
  /* SE2ARC_ENCODING_*: the file's encoding, taken from its byte-order mark.
   * The output is written in UTF-8 when the file was UTF-8, else in code
   * page 932 (UTF-16 files too). */
  int32_t encoding;
  /* 1 when some bytes named no character in the file's encoding and were
   * read as a stand-in (U+30FB in code page 932, U+FFFD in UTF-8). The file
   * was most likely written in another encoding (UTF-8 without its mark,
   * Latin-1): its texts are not what their author wrote, and writing them
   * back would damage them. A careful program writes nothing then. */
  int32_t replaced_bytes;
  /* 1 when the file began with the line "hq", as every file the host writes
   * does; 0 for a file from elsewhere or an earlier program's output. */
  int32_t from_host;
} se2arc_read_report;

SE2ARC_API int se2arc_read_report_get(const se2arc_drawing* d, se2arc_read_report* out);

/* ------------------------------------------------------------------------
 * Header facts
 * ------------------------------------------------------------------------ */

/* One entry of the host's table of text kinds: character width, height and
 * spacing in paper millimetres, and the colour code. */
typedef struct se2arc_text_kind {
  double width, height, spacing;
  int32_t colour;
} se2arc_text_kind;

/* A point the host's user indicated before starting the program ("hp"
 * lines); numbered 1 .. 99. */
typedef struct se2arc_indicated_point {
  int32_t used; /* 1 when the file gave this point */
  int32_t mark; /* 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch" */
  double x, y;
} se2arc_indicated_point;

/* The drawing's settings as the transfer file states them. */
typedef struct se2arc_header {
  /* Scale of each layer group as its denominator: 100 for 1:100; 1 when the
   * file gave none ("hs"). Drawing units are millimetres on the ground. */
  double layer_group_scale[16];
  /* The sheet in paper millimetres ("hzs"); A0 (1189 x 841) when the file
   * named none. */
  double paper_width, paper_height;
  double axis_angle; /* "hk", degrees */
  /* The range of the selection ("hn" area), as the file gave it. */
  double area_x1, area_y1, area_x2, area_y2;
  /* The host's current settings: layer group, layer, colour, line type,
   * width, text kind, and the free text size and colour that kind 0 uses.
   * Re-emission ends on the current layer group and layer. */
  int32_t current_layer_group, current_layer;
  int32_t current_colour, current_line_type, current_width;
  int32_t current_text_kind;
  double current_text_width, current_text_height, current_text_spacing;
  int32_t current_text_colour;
  /* The state of each layer group and of each layer (group * 16 + layer) as
   * the file gave it. */
  int32_t layer_group_state[16];
  int32_t layer_state[256];
  /* The text kinds 1 .. 10 (entry 0 unused). */
  se2arc_text_kind text_kinds[11];
  /* The selection's indicated points 1 .. 99 (entry 0 unused), and how
   * many the file gave. */
  se2arc_indicated_point indicated_points[100];
  int32_t indicated_point_count;
  int32_t has_widths; /* the file held a line width ("lw"), so widths are written */
  int32_t has_bz;     /* the file held "bz", which re-emission writes first */
  int32_t utf8;       /* the output will be UTF-8 (the file was) */
} se2arc_header;

SE2ARC_API int se2arc_header_get(const se2arc_drawing* d, se2arc_header* out);

/* The name of a layer group (0 .. 15), of a layer (group and layer 0 .. 15),
 * of the drawing file the host has open, and the host's current font. The
 * text is owned by the drawing (see "Texts" above); *len receives its length
 * in bytes. */
SE2ARC_API int se2arc_layer_group_name(const se2arc_drawing* d, int32_t group, const char** text,
                                       size_t* len);
SE2ARC_API int se2arc_layer_name(const se2arc_drawing* d, int32_t group, int32_t layer,
                                 const char** text, size_t* len);
SE2ARC_API int se2arc_drawing_file_name(const se2arc_drawing* d, const char** text, size_t* len);
SE2ARC_API int se2arc_current_font(const se2arc_drawing* d, const char** text, size_t* len);

/* ------------------------------------------------------------------------
 * Entity records
 * ------------------------------------------------------------------------ */

/* The kinds of entities, and each kind's record type for se2arc_records. */
#define SE2ARC_KIND_LINE 1      /* se2arc_line */
#define SE2ARC_KIND_CIRCLE 2    /* se2arc_circle */
#define SE2ARC_KIND_ARC 3       /* se2arc_arc */
#define SE2ARC_KIND_TEXT 4      /* se2arc_text */
#define SE2ARC_KIND_POINT 5     /* se2arc_point */
#define SE2ARC_KIND_MARK 6      /* se2arc_mark */
#define SE2ARC_KIND_DIM 7       /* se2arc_dim */
#define SE2ARC_KIND_BLOCK 8     /* se2arc_block: a block reference */
#define SE2ARC_KIND_SOLID2 9    /* se2arc_solid2: "sl" with two corners */
#define SE2ARC_KIND_SOLID3 10   /* se2arc_solid3 */
#define SE2ARC_KIND_SOLID4 11   /* se2arc_solid4 */
#define SE2ARC_KIND_SOLID_SC 12 /* se2arc_solid_arc: "sc" */
#define SE2ARC_KIND_SOLID_SE 13 /* se2arc_solid_arc: "se", the circumference solid */
#define SE2ARC_KIND_SOLID_SO 14 /* se2arc_solid_ring: "so" */
#define SE2ARC_KIND_SOLID_SG 15 /* se2arc_solid_ring: "sg" */
/* One more than the largest kind: the length of a kind-indexed array. */
#define SE2ARC_KIND_COUNT 16

/* The attributes every entity carries. */
typedef struct se2arc_attributes {
  int32_t indicated_point; /* indicated point tied to the entity ("hhp"), 0 for none */
  int32_t layer_group;     /* 0 .. 15 */
  int32_t layer;           /* 0 .. 15 */
  /* The host's colour code; for points and marks their point colour; 10 on
   * a solid: the solid shows its own RGB colour (its `rgb` field). */
  int32_t colour;
  int32_t line_type;
  int32_t width;
  int32_t flags; /* bits 1, 2, 4, 8, 16 for the lines "z1" .. "z5" */
} se2arc_attributes;

typedef struct se2arc_line {
  se2arc_attributes attr;
  int32_t polyline; /* polyline block number, 0 for a free line */
  double x1, y1, x2, y2;
} se2arc_line;

typedef struct se2arc_circle {
  se2arc_attributes attr;
  double cx, cy, r;
} se2arc_circle;

/* Angles in degrees. An elliptic arc has a flatness other than 1 (minor to
 * major axis) and a tilt of its major axis. */
typedef struct se2arc_arc {
  se2arc_attributes attr;
  double cx, cy, r;
  double start, end;
  double flatness, tilt;
} se2arc_arc;

/* A text. Its size and colour come from its text kind (`kind`): 1 .. 10 are
 * entries of the host's table (se2arc_header.text_kinds), 0 a free size with
 * its own width, height, spacing and colour (attr.colour).
 * `keyword` is the code of the text's own line, which re-emission keeps: 0
 * "ch" (an ordinary text, the one a program makes), 2 "cs" (a dimension's
 * value), 1 "cv", 3 .. 9 "cr", "co", "cp", "ct", "ck", "cz", "c2".
 * `base_point` is the point of the text that lies at (x1, y1): 0 bottom left,
 * 1 bottom centre, 2 bottom right, 3 middle left, 4 centre, 5 middle right,
 * 6 top left, 7 top centre, 8 top right.
 * (x2, y2) runs along the base line, as long as the drawn text in a file the
 * host wrote: its direction is atan2(y2, x2).
 * `font` and `text` are UTF-8, owned by the drawing. */
typedef struct se2arc_text {
  se2arc_attributes attr;
  int32_t keyword;
  int32_t base_point;
  int32_t kind;
  double width, height, spacing;
  double x1, y1, x2, y2;
  const char* font;
  size_t font_len;
  const char* text;
  size_t text_len;
} se2arc_text;

typedef struct se2arc_point {
  se2arc_attributes attr;
  double x, y;
} se2arc_point;

/* A mark: the host's symbol `code` (-7 .. 11) at (x, y), scaled and turned
 * by `angle` as the file gives it. */
typedef struct se2arc_mark {
  se2arc_attributes attr;
  double x, y;
  double scale, angle;
  int32_t code;
} se2arc_mark;

/* A dimension: its line and its value text (keyword 2, "cs"). */
typedef struct se2arc_dim {
  se2arc_attributes attr;
  se2arc_line line;
  se2arc_text text;
} se2arc_dim;

/* A block reference. Re-emission never writes one: the host has no command
 * for it. */
typedef struct se2arc_block {
  se2arc_attributes attr;
  double x, y;
  const char* name;
  size_t name_len;
} se2arc_block;

/* Solids. `rgb` is the solid's own colour (0xBBGGRR, the "lc10" value), shown
 * when attr.colour is 10. */
typedef struct se2arc_solid2 {
  se2arc_attributes attr;
  int32_t rgb;
  double x1, y1, x2, y2;
} se2arc_solid2;

typedef struct se2arc_solid3 {
  se2arc_attributes attr;
  int32_t rgb;
  double x1, y1, x2, y2, x3, y3;
} se2arc_solid3;

typedef struct se2arc_solid4 {
  se2arc_attributes attr;
  int32_t rgb;
  double x1, y1, x2, y2, x3, y3, x4, y4;
} se2arc_solid4;

/* "sc" and "se" solids: a solid along an (elliptic) arc. Angles as the file
 * gives them, radians in "se": `start` and the angle swept from it. `code`
 * is the solid's shape code; the writer takes 0, 5, 100 and -1 for "sc", 0
 * and 100 for "se" (100 with flatness 1 is a full circle). */
typedef struct se2arc_solid_arc {
  se2arc_attributes attr;
  int32_t rgb;
  double cx, cy, r;
  double flatness, tilt, start, sweep;
  int32_t code;
} se2arc_solid_arc;

/* "so" and "sg" solids: a ring between the radius r and inner_r. Angles as
 * the file gives them. */
typedef struct se2arc_solid_ring {
  se2arc_attributes attr;
  int32_t rgb;
  double cx, cy, r;
  double flatness, tilt, start, sweep;
  double inner_r;
} se2arc_solid_ring;

/* One entity in file order: its kind and its index among that kind's
 * records. Kind 0 marks an entity taken out. */
typedef struct se2arc_entity {
  int32_t kind;
  int32_t index;
} se2arc_entity;

/* How many entities of `kind` the drawing holds; 0 for a kind out of
 * range. */
SE2ARC_API int32_t se2arc_count(const se2arc_drawing* d, int32_t kind);

/* The keyword that starts a kind's line in the host's file ("ci", ..., "sl"
 * for every two to four corner solid; "" for a line, whose line starts with
 * its coordinates; "ch" for a text, the ordinary text's) and a name for
 * people ("line", "circle", ...); "" for a kind out of range. ASCII, with a
 * terminating NUL, never freed. */
SE2ARC_API const char* se2arc_kind_keyword(int32_t kind);
SE2ARC_API const char* se2arc_kind_name(int32_t kind);

/* Copies the records `first` .. `first + count - 1` of `kind` into `out`, an
 * array of the kind's record type; `record_size` is the size of that type
 * (sizeof), which the library checks. The run must lie within the kind's
 * count (SE2ARC_MISUSE otherwise). Texts in the records are owned by the
 * drawing. */
SE2ARC_API int se2arc_records(const se2arc_drawing* d, int32_t kind, int32_t first, int32_t count,
                              void* out, size_t record_size);

/* The texts of the records `first` .. `first + count - 1` of `kind` in one
 * block, for a binding that copies them in one piece: each record's texts
 * in the order of its struct (a text's font, then its content; a
 * dimension's text's; a block's name), each followed by a NUL, so that the
 * records' own text pointers lie in it in that order. `*length` counts the
 * block's bytes, the last NUL included; a kind without texts gives an empty
 * block. The run must lie within the kind's count (SE2ARC_MISUSE
 * otherwise). Owned by the drawing, as the records' texts are. */
SE2ARC_API int se2arc_record_texts(const se2arc_drawing* d, int32_t kind, int32_t first,
                                   int32_t count, const char** texts, size_t* length);

/* The number of entities in file order, and a run of them. */
SE2ARC_API int32_t se2arc_order_count(const se2arc_drawing* d);
SE2ARC_API int se2arc_order(const se2arc_drawing* d, int32_t first, int32_t count,
                            se2arc_entity* out);

/* ------------------------------------------------------------------------
 * Writing commands for the host
 * ------------------------------------------------------------------------
 *
 * The write calls queue command lines; se2arc_save writes the queue. The
 * drawing keeps a record of the attributes it has written and writes an
 * attribute line only where a value differs from it.
 *
 * se2arc_writer_init starts a new queue: it empties the queue and starts
 * that record afresh, so that every attribute will be written before the
 * first entity that needs it. Call it after the read and the last appender,
 * before the first write call. Without it the record holds the file's last
 * attributes, and the first entities go out without the layer and colour
 * lines that equal them: the host then draws them on its own current layer,
 * in its own colour.
 *
 * The course of one queue: "hd" (se2arc_delete_selection) only as its first
 * line, the drawing re-emitted into it at most once, and se2arc_save, after
 * "hd", only when every entity of the selection is written back. A call out
 * of that course is refused with SE2ARC_COURSE and words.
 *
 * `mode` of the colour and line-type calls: 1 maps the host's own menu
 * numbering to its codes (0 or less: the host's current value; colours from
 * 10 add 91; line types 10 .. 18 add 1, from 19 add 12); 0 takes codes as
 * given. */

SE2ARC_API int se2arc_writer_init(se2arc_drawing* d);

/* Queues "hd": the host deletes the entities it handed over. A program that
 * replaces the selection queues it first and then writes back everything
 * that is to stay (se2arc_reemit); without it the host keeps its entities
 * and adds what is written. Only as the queue's first line (SE2ARC_COURSE
 * otherwise); se2arc_write_raw takes "hd" on the same terms. */
SE2ARC_API int se2arc_delete_selection(se2arc_drawing* d);

/* Texts as they are written. Every text a write call takes (a text, a
 * dimension's value, a font name, a comment, a raw line) is composed first:
 * a character followed by a combining mark that composes with it into a
 * character of code page 932 becomes that character ("か" U+3099 is "が").
 * Then, unless the output is UTF-8 (the read file was), each character must
 * be one that code page 932 holds: in the strict mode, the default, a text
 * with any other ("〜", "¢", "𠮷", an emoji) is refused with
 * SE2ARC_UNENCODABLE, and the message names the text, the character and its
 * position; in the replace mode the character is written as "?", and
 * se2arc_replaced_count says how many were since the queue started. */
#define SE2ARC_TEXT_STRICT 0
#define SE2ARC_TEXT_REPLACE 1
SE2ARC_API int se2arc_set_text_mode(se2arc_drawing* d, int32_t mode);
SE2ARC_API int32_t se2arc_replaced_count(const se2arc_drawing* d);

/* Queues one command line as it is (UTF-8). A CR, LF or NUL in it is stored
 * as a space; an empty line is not queued. */
SE2ARC_API int se2arc_write_raw(se2arc_drawing* d, const char* line, size_t len);
/* Queues "h#" and a comment, which the host shows on its status line. */
SE2ARC_API int se2arc_write_comment(se2arc_drawing* d, const char* text, size_t len);

/* The host's codes. A value outside them is refused with SE2ARC_RANGE and
 * words that name the argument and its range, and nothing is queued; the
 * same holds for a number that is not finite in any call.
 *
 *   layer group, layer    0 .. 15
 *   colour, point colour  1 .. 9 and 101 .. 356 (mode 1: 1 .. 265, 0 or less
 *                         the host's current colour); colour 10 only through
 *                         se2arc_write_solid_colour, which writes its RGB
 *   solid colour          0 .. 0xFFFFFF (0xBBGGRR); red, green, blue each 0 .. 255
 *   line type             1 .. 9, 11 .. 19, 31 .. 62 (mode 1: 1 .. 50, 0 or
 *                         less the host's current line type)
 *   width                 0 .. 30000, -1 the host's current width; written
 *                         only when the file held widths
 *   mark code             -7 .. 11
 *   text kind             1 .. 10 an entry of the host's table (its colour
 *                         argument is not used); 0 a free size, whose width
 *                         and height must be above 0, spacing not below 0
 *                         and colour a host colour; -1 the host's current kind
 *   base point ("cc")     0 .. 8
 *   text keyword          0 .. 9
 *   flags                 0 .. 31: 1, 2, 4, 8, 16 for "z1" .. "z5", which hold
 *                         for the next entity only and are always written
 *
 * Attribute lines are written only when they change. An empty font name is
 * the host's current font; any other is written between angle brackets, as
 * the host writes it ("ＭＳ 明朝" as "<ＭＳ 明朝>"), unless it starts with "<". */
SE2ARC_API int se2arc_write_layer_group(se2arc_drawing* d, int32_t group);
SE2ARC_API int se2arc_write_layer(se2arc_drawing* d, int32_t layer);
SE2ARC_API int se2arc_write_colour(se2arc_drawing* d, int32_t colour, int32_t mode);
SE2ARC_API int se2arc_write_line_type(se2arc_drawing* d, int32_t line_type, int32_t mode);
SE2ARC_API int se2arc_write_width(se2arc_drawing* d, int32_t width);
SE2ARC_API int se2arc_write_text_kind(se2arc_drawing* d, int32_t kind, double width, double height,
                                      double spacing, int32_t colour, int32_t mode);
SE2ARC_API int se2arc_write_base_point(se2arc_drawing* d, int32_t base_point);
SE2ARC_API int se2arc_write_font(se2arc_drawing* d, const char* font, size_t len);
SE2ARC_API int se2arc_write_point_colour(se2arc_drawing* d, int32_t colour, int32_t mode);
SE2ARC_API int se2arc_write_solid_colour(se2arc_drawing* d, int32_t rgb);
SE2ARC_API int se2arc_write_solid_rgb(se2arc_drawing* d, int32_t r, int32_t g, int32_t b);
SE2ARC_API int se2arc_write_flags(se2arc_drawing* d, int32_t flags);

/* The length that the vector (x2, y2) of a text needs for the host to draw
 * it at its size, measured on the text as it is written in code page 932
 * (composed, "?" for a character the code page lacks): the host draws a text to its vector's
 * length, so a text written with a vector of (1, 0) shrinks to a dot. A full-width character is
 * `width` long (a text kind's width, paper millimetres), a half-width one half of it, with
 * `spacing` between two characters, all times the layer group's `scale` (100 at 1:100); 0 for an
 * empty text. */
SE2ARC_API int se2arc_text_length(const char* text, size_t len, double width, double spacing,
                                  double scale, double* out);

/* Entity lines, in the attributes written before them. A degenerate entity
 * queues nothing and returns SE2ARC_REFUSED (zero tolerance 1e-10):
 * coinciding points; a radius at most 1e-10; an arc of flatness 0; a text
 * whose vector (x2, y2) is zero or whose content is blank; a four-corner
 * solid with coinciding corners becomes the triangle that remains. Angles as
 * in the records: degrees for arcs, radians for "se" solids. A text's vector
 * should be as long as the drawn text for the host to draw it at its size.
 * A dimension with a blank text gets its measured length. */
SE2ARC_API int se2arc_write_line(se2arc_drawing* d, double x1, double y1, double x2, double y2);
SE2ARC_API int se2arc_write_point(se2arc_drawing* d, double x, double y);
SE2ARC_API int se2arc_write_mark(se2arc_drawing* d, double x, double y, double scale, double angle,
                                 int32_t code);
SE2ARC_API int se2arc_write_circle(se2arc_drawing* d, double cx, double cy, double r);
SE2ARC_API int se2arc_write_arc(se2arc_drawing* d, double cx, double cy, double r, double start,
                                double end, double flatness, double tilt);
SE2ARC_API int se2arc_write_text(se2arc_drawing* d, int32_t keyword, double x1, double y1,
                                 double x2, double y2, const char* text, size_t len);
SE2ARC_API int se2arc_write_dim(se2arc_drawing* d, double lx1, double ly1, double lx2, double ly2,
                                double tx1, double ty1, double tx2, double ty2, const char* text,
                                size_t len);
SE2ARC_API int se2arc_write_solid2(se2arc_drawing* d, double x1, double y1, double x2, double y2);
SE2ARC_API int se2arc_write_solid3(se2arc_drawing* d, double x1, double y1, double x2, double y2,
                                   double x3, double y3);
SE2ARC_API int se2arc_write_solid4(se2arc_drawing* d, double x1, double y1, double x2, double y2,
                                   double x3, double y3, double x4, double y4);
/* "sc" (codes 0, 5, 100, -1) and "se" (codes 0, 100) solids. */
SE2ARC_API int se2arc_write_solid_sc(se2arc_drawing* d, double cx, double cy, double r,
                                     double flatness, double tilt, double start, double sweep,
                                     int32_t code);
SE2ARC_API int se2arc_write_solid_se(se2arc_drawing* d, double cx, double cy, double r,
                                     double flatness, double tilt, double start, double sweep,
                                     int32_t code);
/* "so" and "sg" solids; the inner radius lies strictly between 1e-10 and
 * r - 1e-10. */
SE2ARC_API int se2arc_write_solid_so(se2arc_drawing* d, double cx, double cy, double r,
                                     double flatness, double tilt, double start, double sweep,
                                     double inner_r);
SE2ARC_API int se2arc_write_solid_sg(se2arc_drawing* d, double cx, double cy, double r,
                                     double flatness, double tilt, double start, double sweep,
                                     double inner_r);

/* Polylines: collect segments, then write them as one "pl" .. "#" group (a
 * single segment as a line). se2arc_polyline_reset drops what is collected. */
SE2ARC_API int se2arc_polyline_add(se2arc_drawing* d, double x1, double y1, double x2, double y2);
SE2ARC_API int se2arc_write_polyline(se2arc_drawing* d);
SE2ARC_API int se2arc_polyline_reset(se2arc_drawing* d);

/* ------------------------------------------------------------------------
 * Re-emitting the drawing
 * ------------------------------------------------------------------------ */

/* Overrides of every entity's own attributes; -1 keeps the entity's own
 * (layer group, layer: any value outside 0 .. 15). A colour of 10 on solids
 * gives them the solid colour `solid_rgb`, used only then. A text colour
 * switches texts to the free size, keeping their character size. */
typedef struct se2arc_overrides {
  int32_t layer_group, layer, colour, line_type, width;
  int32_t text_colour, base_point;
  int32_t solid_rgb;
} se2arc_overrides;

/* Queues every entity of the drawing in file order: the attribute lines it
 * needs, then its entity line; "bz" first when the file had it; the host's
 * current layer group and layer last. `overrides` NULL keeps every
 * entity's own attributes. `grouped` 0 writes each line of a polyline on its
 * own; 1 writes the other entities first and then each polyline block as one
 * "pl" .. "#" group. What the host cannot take is left out: block
 * references, degenerate solids, codes the writer does not take (see
 * se2arc_left_out_get). Holding Esc while it runs discards the queue, as in
 * the host's own programs. Once per queue (SE2ARC_COURSE for a second). */
SE2ARC_API int se2arc_reemit(se2arc_drawing* d, const se2arc_overrides* overrides, int32_t grouped);

/* Why se2arc_reemit wrote no entity line for an entity. */
/* A block reference: the host has no command that makes one. */
#define SE2ARC_LEFT_OUT_BLOCK_REFERENCE 0
/* Refused as degenerate by its entity command: coinciding points, no
 * radius, flatness 0, a blank text, an "so" or "sg" whose inner radius is
 * not below the outer. */
#define SE2ARC_LEFT_OUT_DEGENERATE 1
/* An "sc" or "se" solid whose code the writer does not take. */
#define SE2ARC_LEFT_OUT_CODE_NOT_TAKEN 2
/* The file order names a record that is not there. */
#define SE2ARC_LEFT_OUT_NO_RECORD 3
#define SE2ARC_LEFT_OUT_REASON_COUNT 4

/* What the last se2arc_reemit left out: how many entities of each kind, for
 * each reason. The attribute lines of an entity left out may still have been
 * written. */
typedef struct se2arc_left_out {
  int32_t count[SE2ARC_KIND_COUNT][SE2ARC_LEFT_OUT_REASON_COUNT];
  int32_t total;          /* every entity left out, for whatever reason */
  int32_t stopped_by_esc; /* Esc held down discarded the queue; counts go up to the stop */
} se2arc_left_out;

SE2ARC_API int se2arc_left_out_get(const se2arc_drawing* d, se2arc_left_out* out);

/* Re-emission with rules: each entity of the drawing, in file order, goes
 * by the first rule that takes it; an entity no rule takes is written with
 * its own attributes. So a program drops or changes chosen entities (a
 * layer recoloured, a word replaced) and writes the rest unchanged, without
 * a loop of its own.
 *
 * Which entities a rule takes: every list that is not empty must hold the
 * entity's value. `kinds`, `layer_groups` and `layers` are bit sets (bit
 * 1 << SE2ARC_KIND_*, 1 << group, 1 << layer); 0 takes every value.
 * `colours` (with `colour_count` entries) lists colour codes; a dimension's
 * colour is its line's; NULL or 0 entries take every colour.
 *
 * What it does: `drop` 1 leaves the entity out on purpose; it is counted as
 * dropped, not lost, so a save after "hd" takes it. Otherwise the entity is
 * written with `overrides` (as in se2arc_reemit, -1 keeps its own value;
 * each override must be a host's code, colour 10 giving solids
 * `overrides.solid_rgb`), and in a text or a dimension's value every
 * occurrence of `find` (UTF-8, `find_len` bytes; none when 0) is replaced by
 * `replace`, which is written as every text is (see "Texts as they are
 * written").
 *
 * Once per queue, as se2arc_reemit; the report of what was left out is
 * se2arc_left_out_get's, what was written and dropped se2arc_reemit_report_get's. */
typedef struct se2arc_rule {
  uint32_t kinds, layer_groups, layers;
  const int32_t* colours;
  int32_t colour_count;
  int32_t drop;
  se2arc_overrides overrides;
  const char* find;
  size_t find_len;
  const char* replace;
  size_t replace_len;
} se2arc_rule;

SE2ARC_API int se2arc_reemit_rules(se2arc_drawing* d, const se2arc_rule* rules, int32_t rule_count,
                                   int32_t grouped);

/* What the last re-emission wrote and dropped: entities whose line was
 * queued, and the entities a rule dropped, per kind. */
typedef struct se2arc_reemit_report {
  int32_t written;
  int32_t dropped[SE2ARC_KIND_COUNT];
  int32_t dropped_total;
} se2arc_reemit_report;

SE2ARC_API int se2arc_reemit_report_get(const se2arc_drawing* d, se2arc_reemit_report* out);

/* ------------------------------------------------------------------------
 * The queue and saving
 * ------------------------------------------------------------------------ */

/* The number of queued command lines and one of them (UTF-8, owned by the
 * drawing). */
SE2ARC_API int32_t se2arc_queue_count(const se2arc_drawing* d);
SE2ARC_API int se2arc_queue_line(se2arc_drawing* d, int32_t index, const char** text, size_t* len);
/* Starts a new queue, as se2arc_writer_init does: the queue, the writer's
 * record of written attributes, the collected polyline and the last
 * re-emission's report are emptied. */
SE2ARC_API int se2arc_queue_clear(se2arc_drawing* d);

/* Writes the queue over `path` in one step ("hq", nothing to do, when it is
 * empty): UTF-8 with its byte-order mark when the read file was UTF-8, else
 * code page 932; CR LF after every line. The new file is written beside the
 * old one and renamed over it, so a failed save (SE2ARC_NOTFOUND for a
 * missing folder, SE2ARC_NOSPACE, ...) leaves the old file exactly as it
 * was; only SE2ARC_DAMAGED says otherwise. The queue stays.
 *
 * A queue that starts with "hd" is saved only when it writes back every
 * entity of the selection: re-emitted, or dropped by the caller's choice.
 * Otherwise the save returns SE2ARC_LOSS, whose message counts what would be
 * lost by kind and reason, and the file is as it was. */
SE2ARC_API int se2arc_save(se2arc_drawing* d, const char* path, size_t path_len);
/* se2arc_save without the check for lost entities: for a program that
 * replaces the selection with entities of its own on purpose. */
SE2ARC_API int se2arc_save_losing(se2arc_drawing* d, const char* path, size_t path_len);

/* ------------------------------------------------------------------------
 * Appending entities to the drawing
 * ------------------------------------------------------------------------
 *
 * The appenders add entities to the drawing's records (and to the file
 * order), which se2arc_reemit then writes; they queue nothing. Each takes
 * its attributes from `attr` when it is not NULL, otherwise from the
 * attributes chosen by the se2arc_next_* calls. Until those change them,
 * they hold what the read left: the attributes of the file's last entity,
 * not the host's current settings (for those, pass the header's current_*
 * values or mode 1 with 0: the current colour). A degenerate entity, or one
 * there is no memory for, is refused (SE2ARC_REFUSED) and nothing changes;
 * a number that is not finite, or a layer group or layer outside 0 .. 15
 * (in `attr` or se2arc_next_layer*), is refused with SE2ARC_RANGE. Other
 * codes are kept in range as the data model keeps them (a mark code outside
 * -7 .. 11 becomes -3, ...).
 * Call se2arc_writer_init after the last appender. */

SE2ARC_API int se2arc_next_layer_group(se2arc_drawing* d, int32_t group);
SE2ARC_API int se2arc_next_layer(se2arc_drawing* d, int32_t layer);
SE2ARC_API int se2arc_next_colour(se2arc_drawing* d, int32_t colour, int32_t mode);
SE2ARC_API int se2arc_next_line_type(se2arc_drawing* d, int32_t line_type, int32_t mode);
SE2ARC_API int se2arc_next_width(se2arc_drawing* d, int32_t width);
SE2ARC_API int se2arc_next_text_kind(se2arc_drawing* d, int32_t kind, double width, double height,
                                     double spacing, int32_t colour, int32_t mode);
SE2ARC_API int se2arc_next_base_point(se2arc_drawing* d, int32_t base_point);
SE2ARC_API int se2arc_next_font(se2arc_drawing* d, const char* font, size_t len);
SE2ARC_API int se2arc_next_point_colour(se2arc_drawing* d, int32_t colour, int32_t mode);
/* A solid shows its own colour only when its colour is 10 as well:
 * se2arc_next_colour(d, 10, 0). */
SE2ARC_API int se2arc_next_solid_colour(se2arc_drawing* d, int32_t rgb);
SE2ARC_API int se2arc_next_solid_rgb(se2arc_drawing* d, int32_t r, int32_t g, int32_t b);
SE2ARC_API int se2arc_next_flags(se2arc_drawing* d, int32_t flags);

SE2ARC_API int se2arc_append_line(se2arc_drawing* d, const se2arc_attributes* attr, double x1,
                                  double y1, double x2, double y2);
SE2ARC_API int se2arc_append_point(se2arc_drawing* d, const se2arc_attributes* attr, double x,
                                   double y);
/* A scale of 0 becomes 1. */
SE2ARC_API int se2arc_append_mark(se2arc_drawing* d, const se2arc_attributes* attr, double x,
                                  double y, double scale, double angle, int32_t code);
SE2ARC_API int se2arc_append_circle(se2arc_drawing* d, const se2arc_attributes* attr, double cx,
                                    double cy, double r);
/* A flatness of 0 becomes 1. */
SE2ARC_API int se2arc_append_arc(se2arc_drawing* d, const se2arc_attributes* attr, double cx,
                                 double cy, double r, double start, double end, double flatness,
                                 double tilt);
/* `keyword` as in se2arc_text (0 "ch"); outside 0 .. 9 it becomes 0. The text
 * kind is the one chosen by se2arc_next_text_kind. */
SE2ARC_API int se2arc_append_text(se2arc_drawing* d, const se2arc_attributes* attr, int32_t keyword,
                                  double x1, double y1, double x2, double y2, const char* text,
                                  size_t len);
SE2ARC_API int se2arc_append_dim(se2arc_drawing* d, const se2arc_attributes* attr, double lx1,
                                 double ly1, double lx2, double ly2, double tx1, double ty1,
                                 double tx2, double ty2, const char* text, size_t len);
SE2ARC_API int se2arc_append_solid2(se2arc_drawing* d, const se2arc_attributes* attr, double x1,
                                    double y1, double x2, double y2);
SE2ARC_API int se2arc_append_solid3(se2arc_drawing* d, const se2arc_attributes* attr, double x1,
                                    double y1, double x2, double y2, double x3, double y3);
SE2ARC_API int se2arc_append_solid4(se2arc_drawing* d, const se2arc_attributes* attr, double x1,
                                    double y1, double x2, double y2, double x3, double y3,
                                    double x4, double y4);
SE2ARC_API int se2arc_append_solid_sc(se2arc_drawing* d, const se2arc_attributes* attr, double cx,
                                      double cy, double r, double flatness, double tilt,
                                      double start, double sweep, int32_t code);
SE2ARC_API int se2arc_append_solid_se(se2arc_drawing* d, const se2arc_attributes* attr, double cx,
                                      double cy, double r, double flatness, double tilt,
                                      double start, double sweep, int32_t code);
SE2ARC_API int se2arc_append_solid_so(se2arc_drawing* d, const se2arc_attributes* attr, double cx,
                                      double cy, double r, double flatness, double tilt,
                                      double start, double sweep, double inner_r);
SE2ARC_API int se2arc_append_solid_sg(se2arc_drawing* d, const se2arc_attributes* attr, double cx,
                                      double cy, double r, double flatness, double tilt,
                                      double start, double sweep, double inner_r);

#ifdef __cplusplus
}
#endif

#endif /* SE2ARC_H */
