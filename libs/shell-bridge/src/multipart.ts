// Form data as the bytes of a multipart/form-data body. The web view cannot read a form that holds
// files into bytes itself (reading such a request body fails with "Unable to read form data blob"),
// so the HTTP bridge's client writes the form out here before handing it to the shell.

// Names and file names stand inside quotes in a part's head: quotes and line breaks are written as
// percent escapes, as browsers do.
function quotedName(name: string): string {
  return name.replace(/"/g, '%22').replace(/\r/g, '%0D').replace(/\n/g, '%0A');
}

function boundaryText(): string {
  const random = new Uint8Array(12);
  crypto.getRandomValues(random);
  return `----LumenleafFormBoundary${Array.from(random, (byte) => byte.toString(16).padStart(2, '0')).join('')}`;
}

export async function multipartBody(form: FormData): Promise<{ bytes: Uint8Array; contentType: string }> {
  const boundary = boundaryText();
  const encoder = new TextEncoder();
  const pieces: Uint8Array[] = [];
  for (const [name, value] of form.entries()) {
    let head = `--${boundary}\r\nContent-Disposition: form-data; name="${quotedName(name)}"`;
    if (typeof value === 'string') {
      pieces.push(encoder.encode(`${head}\r\n\r\n`), encoder.encode(value));
    } else {
      head += `; filename="${quotedName(value.name)}"\r\nContent-Type: ${value.type || 'application/octet-stream'}`;
      pieces.push(encoder.encode(`${head}\r\n\r\n`), new Uint8Array(await value.arrayBuffer()));
    }
    pieces.push(encoder.encode('\r\n'));
  }
  pieces.push(encoder.encode(`--${boundary}--\r\n`));
  const bytes = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return { bytes, contentType: `multipart/form-data; boundary=${boundary}` };
}
