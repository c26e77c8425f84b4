// Files the page makes for the user to keep (a backup, a report) reach the download folder one way:
// a download of a blob: address of the page. Inside the shell that is the only download it saves,
// under a name of its own when the name is already taken there, so no earlier file is replaced.

// The download reads the blob after the click has returned; its address and frame go once it surely has.
const KEEP_ADDRESS_MS = 60_000;

/** Saves `contents` as a file named `name` in the user's download folder. */
export function saveFile(contents: Blob, name: string): void {
  const address = URL.createObjectURL(contents);
  // Each save is a navigation of a frame of its own (blank, so of the page's origin): two in one
  // frame at once would be one, the later cancelling the earlier before it became a download.
  const frame = document.createElement('iframe');
  frame.hidden = true;
  document.body.append(frame);
  const link = document.createElement('a');
  link.href = address;
  link.download = name;
  const free = () => {
    frame.remove();
    URL.revokeObjectURL(address);
  };
  try {
    frame.contentDocument!.body.append(link);
    link.click();
  } catch (error) {
    free();
    throw error;
  }
  setTimeout(free, KEEP_ADDRESS_MS);
}
