// The report: the sample cycle that answers one "sample" command with the reply document,
// written from the sensor table (table/table.h) and the sources.
#pragma once

// json.cpp: text as a JSON string, quotes included; the result is always valid UTF-8.
void json_put_string(const char *text);

// sample.cpp: one cycle, written to standard output as one line and flushed.
void sample(void);
// The reply document for the tables as they stand, with the fans and the power read now.
void put_reply(void);
