// Files the page makes for the user to keep (a backup, a report) reach the download folder one way:
// a download of a blob: address of the page. Inside the shell that is the only download it saves,
// under a name of its own when the name is already taken there, so no earlier file is replaced.

// The download reads the blob after the click has returned; its address is freed once it surely has.
const KEEP_ADDRESS_MS = 60_000;

/** Saves `contents` as a file named `name` in the user's download folder. */
export function saveFile(contents: Blob, name: string): void {
  const address = URL.createObjectURL(contents);
  const link = document.createElement('a');
  link.href = address;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  try {
    link.click();
  } finally {
    link.remove();
    setTimeout(() => URL.revokeObjectURL(address), KEEP_ADDRESS_MS);
  }
}
