/* An external transformation in C over the shared library: labels every
 * selected circle with its radius ("R=500" at its centre, in the host's
 * current layer, colour and text kind). The host keeps what it handed over,
 * so only the labels are written: no "hd", no re-emission.
 *
 *   label_circles [JWC_TEMP.TXT]
 *
 * Exit code 0 when the file was written, 1 when it was left as it was. */
#include <se2arc/se2arc.h>
#include <stdio.h>
#include <string.h>

/* Reports a failed call and gives the exit code. */
static int failed(se2arc_drawing* d, const char* what) {
  fprintf(stderr, "label_circles: %s: %s\n", what, se2arc_errmsg(d));
  se2arc_close(d);
  return 1;
}

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "JWC_TEMP.TXT";
  se2arc_drawing* d = NULL;
  se2arc_read_report report;
  se2arc_header header;
  int32_t n, i;
  int rc;
  double kind_width, kind_spacing, scale = 1;
  if (se2arc_open(&d) != SE2ARC_OK) return failed(d, "open");
  if (se2arc_read(d, path, strlen(path)) != SE2ARC_OK) return failed(d, "read");
  se2arc_read_report_get(d, &report);
  /* Texts read with stand-ins for bytes would be written back damaged; the
   * labels are new, but the font name comes from the file too. */
  if (report.replaced_bytes) {
    fprintf(stderr, "label_circles: %s is not in the encoding it claims; left as it was\n", path);
    se2arc_close(d);
    return 1;
  }
  se2arc_header_get(d, &header);

  /* Each call checks its values: a layer or text kind the host would
   * misread is refused with words rather than written. */
  if (se2arc_writer_init(d) != SE2ARC_OK ||
      se2arc_write_layer_group(d, header.current_layer_group) != SE2ARC_OK ||
      se2arc_write_layer(d, header.current_layer) != SE2ARC_OK ||
      se2arc_write_text_kind(d, header.current_text_kind, header.current_text_width,
                             header.current_text_height, header.current_text_spacing,
                             header.current_text_colour, 0) != SE2ARC_OK ||
      se2arc_write_base_point(d, 4) != SE2ARC_OK) /* centred on the point */
    return failed(d, "attributes");
  kind_width = header.current_text_width;
  kind_spacing = header.current_text_spacing;
  if (header.current_text_kind >= 1 && header.current_text_kind <= 10) {
    kind_width = header.text_kinds[header.current_text_kind].width;
    kind_spacing = header.text_kinds[header.current_text_kind].spacing;
  }
  if (header.current_layer_group >= 0 && header.current_layer_group < 16)
    scale = header.layer_group_scale[header.current_layer_group];
  n = se2arc_count(d, SE2ARC_KIND_CIRCLE);
  for (i = 0; i < n; ++i) {
    se2arc_circle c;
    char label[64];
    double length = 0;
    int len;
    if (se2arc_records(d, SE2ARC_KIND_CIRCLE, i, 1, &c, sizeof c) != SE2ARC_OK)
      return failed(d, "records");
    len = snprintf(label, sizeof label, "R=%g", c.r);
    /* The host draws a text to its vector's length. */
    se2arc_text_length(label, (size_t)len, kind_width, kind_spacing, scale, &length);
    rc = se2arc_write_text(d, 0, c.cx, c.cy, length, 0, label, (size_t)len);
    if (rc != SE2ARC_OK && rc != SE2ARC_REFUSED) return failed(d, "text");
  }
  if (se2arc_save(d, path, strlen(path)) != SE2ARC_OK) return failed(d, "save");
  se2arc_close(d);
  return 0;
}
