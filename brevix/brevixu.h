// The uninstall record: what an installation did, kept in its destination as UNINSTAL.BRX, and taking
// it back (/UNINSTALL=) in reverse order: profile entries, then the group's items and the group, then
// files and directories.
//
// The record is text, one entry a line, fields separated by tabs:
//   T title                                the script's title
//   D path                                 a directory the installation made
//   F path crc created                     a file it wrote, its CRC-32 in hex; created 0 when a file was
//                                          there before (it stays at uninstall)
//   P file section key had old             a profile entry written; file empty for WIN.INI; had holds K
//                                          (the key was there, with the value old), S (the section
//                                          was there), F (the file was there)
//   G name created                         the program group; created 0 when it was there before
//   I title desktop                        an item it added, with its desktop entry's file name
//   R title arguments                      an item it replaced, as the AddItem arguments that make it
//                                          again
//   X command                              a program it started (nothing to take back)
#pragma once

#include <string>

#include "win16.h"

// Starts the record of the installation into destination; an older record there is kept, so that an
// installation over an earlier one still knows what the earlier one made.
void BeginRecord();
void RecordDirectory(LPCSTR path);
// Whether this run made the directory (a trailing backslash ignored): nothing in it was there before.
BOOL MadeInThisRun(LPCSTR directory);
// A file written to path; existed: a file was there before it.
// CRC-32 (the polynomial of zip and PNG) of size more bytes after crc (0 to begin with).
DWORD Crc32(DWORD crc, const void* bytes, size_t size);
// The file installed at path, its bytes summing to sum (Crc32), and whether a file was there before.
void RecordFile(LPCSTR path, BOOL existed, DWORD sum);
// Reads what the profile entry holds before the installation writes it. file: NULL for WIN.INI.
void RecordProfile(LPCSTR file, LPCSTR section, LPCSTR key);
// Before the group's commands go: the group of this name and its items as they are.
void GroupBefore(LPCSTR name);
// After the Program Manager carried them out: the group and the items it added are recorded.
void GroupAfter();
void RecordProgram(LPCSTR command);
// Writes the record into the destination (when it exists); FALSE when it cannot be written.
BOOL WriteRecord();

// Uninstall: reads the record of the installation in folder; FALSE when there is none.
BOOL LoadRecord(LPCSTR folder);
// The installation's title, from its record.
LPCSTR RecordTitle();
// Gives back the profile entries.
void UndoProfiles();
// The Program Manager commands that remove the items and the group the installation added; empty
// when there is nothing to remove.
std::string UndoGroupCommands();
// Removes the files whose content is unchanged, then the directories that are empty, then the record;
// the number of things left in place (each logged with why).
int UndoFiles();
