// Form data as a multipart/form-data body. The web view cannot read a form that holds files into
// bytes itself (reading such a request body fails with "Unable to read form data blob"), so the
// shell's HTTP commands are handed the form written out here. The body is a blob of the parts'
// heads around the form's own files and blobs, which it refers to without reading them: a file is
// read once, when the body is sent.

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

export function multipartBody(form: FormData): { body: Blob; contentType: string } {
  const boundary = boundaryText();
  const parts: BlobPart[] = [];
  for (const [name, value] of form.entries()) {
    let head = `--${boundary}\r\nContent-Disposition: form-data; name="${quotedName(name)}"`;
    if (typeof value === 'string') {
      parts.push(`${head}\r\n\r\n`, value);
    } else {
      head += `; filename="${quotedName(value.name)}"\r\nContent-Type: ${value.type || 'application/octet-stream'}`;
      parts.push(`${head}\r\n\r\n`, value);
    }
    parts.push('\r\n');
  }
  parts.push(`--${boundary}--\r\n`);
  // A blob of texts writes them as UTF-8, with their line breaks as given.
  return { body: new Blob(parts), contentType: `multipart/form-data; boundary=${boundary}` };
}
