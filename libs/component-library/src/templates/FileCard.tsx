import * as React from 'react';
import { Button } from '../buttons/Button';
import { Card, CardBody, CardText, CardTitle } from '../cards/Card';
import { Avatar, type AvatarSize } from './Avatar';

export interface FileCardRecord {
  fileName: string;
  thumbnailUrl?: string;
  fileType?: string;
  fileSize?: string;
  fileUploader?: string;
  created?: string | number | Date;
  downloadable?: boolean;
}

export interface FileCardProps extends FileCardRecord {
  size?: AvatarSize;
  className?: string;
  onClick?: React.MouseEventHandler<HTMLDivElement>;
}

/** "Uploaded by {uploader} on {date}", each part only when known. */
export function uploadedLine(uploader?: string, created?: string | number | Date): string {
  let line = 'Uploaded ';
  if (uploader) line += `by ${uploader} `;
  if (created !== undefined && created !== '') line += `on ${new Date(created).toLocaleDateString()}`;
  return line.trimEnd();
}

export function FileCard({
  fileName,
  thumbnailUrl,
  fileType,
  fileSize,
  fileUploader,
  created,
  downloadable,
  size = 'lg',
  className,
  onClick,
}: FileCardProps) {
  return (
    <Card className={className} onClick={onClick}>
      <CardBody className="lmf-flex lmf-items-center lmf-gap-3">
        <Avatar src={thumbnailUrl} size={size} text={fileType} />
        <div className="lmf-min-w-0 lmf-flex-1">
          <CardTitle className="lmf-truncate">{fileName}</CardTitle>
          {fileType && (
            <CardText small muted>
              {fileType}
            </CardText>
          )}
          {fileSize && (
            <CardText small muted>
              {fileSize}
            </CardText>
          )}
          <CardText small muted>
            {uploadedLine(fileUploader, created)}
          </CardText>
        </div>
        {downloadable && thumbnailUrl && (
          <Button size="sm" href={thumbnailUrl} download={fileName}>
            Download
          </Button>
        )}
      </CardBody>
    </Card>
  );
}
